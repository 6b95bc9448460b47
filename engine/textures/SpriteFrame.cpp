/*
 * Builds auto-released sprite frames; the shorter factories fill in defaults and pass on to the
 * five-argument createWithTexture, which is where the frame is constructed.
 */
#include "engine/textures/SpriteFrame.h"

#include "engine/textures/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    // A null texture is accepted here and gives a frame with an empty rectangle.
    Size size = texture ? texture->getContentSize() : Size::ZERO;
    return createWithTexture(texture, Rect(Vec2::ZERO, size));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Rect SpriteFrame::getSheetRect() const {
    if (!m_rotated) {
        return m_rect;
    }
    // Turning swaps the size but not the corner: a picture of 30 × 50 stored turned at (10, 20)
    // covers 50 × 30 pixels starting at (10, 20).
    return Rect(m_rect.origin, Size(m_rect.size.height, m_rect.size.width));
}

} // namespace engine
