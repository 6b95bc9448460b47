/*
 * Draws a container's background and clips what lies inside it. visit opens a clip region around
 * the normal widget visit when clipping is on, and draw fills the content rectangle. Both send the
 * four corners through the transform, so a rotated or scaled layout is clipped and filled in its
 * true shape.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    // Containers are placed by their bottom-left corner.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform,
                   std::uint8_t parentOpacity) {
    // A hidden layout opens no clip region.
    if (!m_clipping || !isVisible()) {
        Widget::visit(renderer, parentTransform, parentOpacity);
        return;
    }
    // Worked out here because the region must be set before Widget::visit, which is given the
    // parent's transform and not this one.
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    const Size& size = getContentSize();
    ClipRegion region;
    region.polygons.push_back({transform.apply({0, 0}), transform.apply({size.width, 0}),
                               transform.apply({size.width, size.height}),
                               transform.apply({0, size.height})});
    renderer.beginClip(region);
    Widget::visit(renderer, parentTransform, parentOpacity);
    renderer.endClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_backgroundType != BackGroundColorType::SOLID) {
        return;
    }
    const Size& size = getContentSize();
    // Multiplies the two opacities on a 0..255 scale: 128 and 128 give 16384 / 255 = 64. The
    // product is an int, so it cannot overflow a byte before the division.
    auto alpha = static_cast<std::uint8_t>(m_backgroundOpacity * getDisplayedOpacity() / 255);
    if (alpha == 0 || size.width <= 0 || size.height <= 0) {
        return;
    }
    const Color3B& tint = getDisplayedColor();
    // The displayed colour tints the background channel by channel; white leaves it unchanged.
    Color4B color(static_cast<std::uint8_t>(m_backgroundColor.r * tint.r / 255),
                  static_cast<std::uint8_t>(m_backgroundColor.g * tint.g / 255),
                  static_cast<std::uint8_t>(m_backgroundColor.b * tint.b / 255), alpha);
    renderer.drawPolygon({transform.apply({0, 0}), transform.apply({size.width, 0}),
                          transform.apply({size.width, size.height}),
                          transform.apply({0, size.height})},
                         color);
}

} // namespace engine::ui
