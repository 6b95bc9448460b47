/*
 * Loads a picture as a sprite frame and turns it into textured quads for the renderer. Both
 * sources end up as a SpriteFrame, so drawing does not depend on where the picture came from. The
 * draw method works out matching source and target rectangles, one pair for a stretched picture or
 * up to nine for a nine-slice, and hands each pair to drawPart. Source rectangles are in sheet
 * units with y going down, targets in the widget's space with y going up.
 */
#include "engine/ui/WidgetImage.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>

namespace engine::ui {

bool WidgetImage::load(const std::string& name, TextureResType type) {
    m_name = name;
    m_type = type;
    // Dropped before the lookup, so a failed load leaves no picture, while the requested name and
    // type stay readable.
    m_frame.reset();
    if (name.empty()) {
        return false;
    }
    if (type == TextureResType::PLIST) {
        m_frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    } else if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
        m_frame = SpriteFrame::createWithTexture(texture);
    }
    return isLoaded();
}

void WidgetImage::clear() {
    m_frame.reset();
    m_name.clear();
}

Size WidgetImage::getOriginalSize() const {
    if (!m_frame) {
        return Size::ZERO;
    }
    const Size& original = m_frame->getOriginalSize();
    // A frame without a usable untrimmed size falls back to the size of its rectangle.
    if (original.width > 0 && original.height > 0) {
        return original;
    }
    return m_frame->getRect().size;
}

void WidgetImage::drawPart(Renderer& renderer, const AffineTransform& transform, const Rect& source,
                           const Rect& target, const Color4B& color) const {
    // Empty slices, such as the corners of a nine-slice with zero insets, end here without a draw
    // call.
    if (source.size.width <= 0 || source.size.height <= 0 || target.size.width <= 0 ||
        target.size.height <= 0) {
        return;
    }
    SpriteDraw quad;
    quad.texture = m_frame->getTexture()->getHandle();
    quad.rotated = m_frame->isRotated();
    // A rotated frame lies on its side in the sheet, so its area there has width and height
    // swapped: a 40x20 picture is read from a 20x40 area at the same origin.
    quad.source =
        quad.rotated ? Rect(source.origin, Size(source.size.height, source.size.width)) : source;
    quad.corners = transformRect(target, transform);
    quad.color = color;
    renderer.drawSprite(quad);
}

void WidgetImage::draw(Renderer& renderer, const AffineTransform& transform, const Size& size,
                       const Color4B& color, bool scale9, const Rect& capInsets, float visible,
                       bool fromRight) const {
    // drawPart uses the frame and its texture unchecked and relies on this test.
    if (!m_frame || !m_frame->getTexture() || size.width <= 0 || size.height <= 0) {
        return;
    }
    visible = std::clamp(visible, 0.0f, 1.0f);
    const Rect& rect = m_frame->getRect();
    Size original = getOriginalSize();

    // A rotated frame is stretched even when scale9 is set.
    if (!scale9 || m_frame->isRotated()) {
        // Stretched: the trimmed picture keeps its place inside the untrimmed box.
        float sx = size.width / original.width;
        float sy = size.height / original.height;
        Vec2 offset = m_frame->getOffset();
        // For example, an 80x40 rectangle trimmed from 100x50 with no offset, drawn at 200x100,
        // has scale 2 and lands at (20, 10) with size 160x80.
        Rect target(((original.width - rect.size.width) * 0.5f + offset.x) * sx,
                    ((original.height - rect.size.height) * 0.5f + offset.y) * sy,
                    rect.size.width * sx, rect.size.height * sy);
        Rect source = rect;
        if (visible < 1 && !m_frame->isRotated()) {
            float keep = size.width * visible;
            float left = fromRight ? size.width - keep : 0;
            float right = fromRight ? size.width : keep;
            float x0 = std::max(target.getMinX(), left);
            float x1 = std::min(target.getMaxX(), right);
            if (x1 <= x0) {
                return;
            }
            // Dividing by the scale turns the cut back into source units, so the picture is
            // cropped and not squeezed. In the example above, half visible from the left keeps x
            // 20 to 100, which reads the first 40 of the 80 source units.
            float u0 = (x0 - target.getMinX()) / sx;
            float u1 = (x1 - target.getMinX()) / sx;
            source = Rect(rect.origin.x + u0, rect.origin.y, u1 - u0, rect.size.height);
            target = Rect(x0, target.origin.y, x1 - x0, target.size.height);
        }
        drawPart(renderer, transform, source, target, color);
        return;
    }

    // Nine-slice: columns and rows of the source split at the cap insets; the corners keep
    // their size, the edges and the centre stretch.
    float left = std::clamp(capInsets.origin.x, 0.0f, rect.size.width);
    float top = std::clamp(capInsets.origin.y, 0.0f, rect.size.height);
    // A centre size of zero means symmetric caps: a 30 wide source with a left inset of 10 gets a
    // centre of 10 and a right cap of 10.
    float midW = capInsets.size.width > 0 ? capInsets.size.width : rect.size.width - 2 * left;
    float midH = capInsets.size.height > 0 ? capInsets.size.height : rect.size.height - 2 * top;
    // Keeps left plus centre within the source, so the right and bottom caps cannot become
    // negative.
    midW = std::clamp(midW, 0.0f, rect.size.width - left);
    midH = std::clamp(midH, 0.0f, rect.size.height - top);
    float right = rect.size.width - left - midW;
    float bottom = rect.size.height - top - midH;

    // Corners shrink together when the box is smaller than the caps.
    float fx = std::min(1.0f, size.width / std::max(1.0f, left + right));
    float fy = std::min(1.0f, size.height / std::max(1.0f, top + bottom));
    float srcX[4] = {rect.origin.x, rect.origin.x + left, rect.origin.x + left + midW,
                     rect.getMaxX()};
    float srcY[4] = {rect.origin.y, rect.origin.y + top, rect.origin.y + top + midH,
                     rect.getMaxY()}; // top to bottom in the sheet
    float dstX[4] = {0, left * fx, size.width - right * fx, size.width};
    float dstY[4] = {size.height, size.height - top * fy, bottom * fy, 0}; // top to bottom
    // The visible part is a window over the finished layout, so the slices do not move as it
    // grows: 0.25 of a 200 wide box shows 0 to 50, or 150 to 200 from the right.
    float clipRight = fromRight ? size.width : size.width * visible;
    float clipLeft = fromRight ? size.width * (1 - visible) : 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float x0 = std::max(dstX[col], clipLeft);
            float x1 = std::min(dstX[col + 1], clipRight);
            float w = dstX[col + 1] - dstX[col];
            // Skips columns outside the window and collapsed ones, which would divide by zero
            // below.
            if (x1 <= x0 || w <= 0) {
                continue;
            }
            // Source units per target unit in this column, used to crop the source by the same
            // share as the target.
            float su = (srcX[col + 1] - srcX[col]) / w;
            Rect source(srcX[col] + (x0 - dstX[col]) * su, srcY[row], (x1 - x0) * su,
                        srcY[row + 1] - srcY[row]);
            // dstY falls from row to row, so the lower edge is the next entry.
            Rect target(x0, dstY[row + 1], x1 - x0, dstY[row] - dstY[row + 1]);
            drawPart(renderer, transform, source, target, color);
        }
    }
}

} // namespace engine::ui
