/*
 * Keeps a list of polygons with optional borders and sends them to the renderer each time the node
 * is drawn. The shape methods all end in drawPolygon, which stores the points in node space; draw
 * converts them to world space and applies the node's displayed opacity. Shapes stay until clear
 * is called, so a caller that redraws a changing picture has to clear first.
 */
#include "engine/scene/DrawNode.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int DOT_SEGMENTS = 24;

std::uint8_t toByte(float channel) {
    // Clamps before scaling, so out-of-range channels cannot wrap around in the byte; 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::uint8_t scaleOpacity(std::uint8_t alpha, std::uint8_t opacity) {
    // Adding 127 rounds to the nearest value instead of down. An alpha of 255 gives back the
    // opacity unchanged, and 128 with 128 gives 16511 / 255 = 64.
    return static_cast<std::uint8_t>((alpha * opacity + 127) / 255);
}

// The border of one edge: a quad of the given width centred on the edge.
std::vector<Vec2> edgeQuad(const Vec2& from, const Vec2& to, float width) {
    Vec2 along = to - from;
    float length = along.length();
    // Two equal points have no direction, and the division below would be by zero; draw skips the
    // empty result.
    if (length <= 0) {
        return {};
    }
    // The perpendicular, scaled to half the width. From (0,0) to (10,0) with width 2 it is (0,10)
    // * 0.1 = (0,1), which gives the corners (0,-1), (10,-1), (10,1) and (0,1).
    Vec2 normal = Vec2(-along.y, along.x) * (width * 0.5f / length);
    return {from - normal, to - normal, to + normal, from + normal};
}

} // namespace

Color4B toColor4B(const Color4F& color) {
    return Color4B(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
}

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->autorelease();
    return node;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination,
                      Vec2(origin.x, destination.y)};
    drawPolygon(points, 4, color, 0, Color4F());
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 points[4] = {origin, Vec2(destination.x, origin.y), destination,
                      Vec2(origin.x, destination.y)};
    // Only an outline, one node-space unit wide: the fill has alpha 0, so getPolygons leaves this
    // shape out of a stencil.
    drawPolygon(points, 4, Color4F{0, 0, 0, 0}, 1, color);
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    // Fewer than three points enclose no area, so the call is ignored.
    if (!points || count < 3) {
        return;
    }
    // Copies the points, so the caller's array need not outlive the call. A negative border width
    // is stored as 0, meaning no border.
    m_primitives.push_back({std::vector<Vec2>(points, points + count), fill,
                            std::max(0.0f, borderWidth), borderColor});
}

void DrawNode::drawSolidPoly(const Vec2* points, int count, const Color4F& color) {
    drawPolygon(points, count, color, 0, Color4F());
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
    std::vector<Vec2> points;
    points.reserve(DOT_SEGMENTS);
    for (int i = 0; i < DOT_SEGMENTS; ++i) {
        // Steps of 360 / 24 = 15 degrees; the end point is not repeated, because polygons close by
        // themselves.
        float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / DOT_SEGMENTS;
        points.emplace_back(center.x + radius * std::cos(angle),
                            center.y + radius * std::sin(angle));
    }
    drawPolygon(points.data(), DOT_SEGMENTS, color, 0, Color4F());
}

void DrawNode::clear() {
    m_primitives.clear();
}

std::vector<std::vector<Vec2>> DrawNode::getPolygons() const {
    std::vector<std::vector<Vec2>> polygons;
    for (const Primitive& primitive : m_primitives) {
        if (primitive.fill.a > 0) {
            polygons.push_back(primitive.points);
        }
    }
    return polygons;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    std::uint8_t opacity = getDisplayedOpacity();
    std::vector<Vec2> world;
    for (const Primitive& primitive : m_primitives) {
        if (primitive.fill.a > 0) {
            world.clear();
            for (const Vec2& point : primitive.points) {
                world.push_back(transform.apply(point));
            }
            Color4B color = toColor4B(primitive.fill);
            color.a = scaleOpacity(color.a, opacity);
            renderer.drawPolygon(world, color);
        }
        // Borders follow their own shape's fill and precede the next shape, so later shapes cover
        // earlier ones whole. A bordered, filled square takes five drawPolygon calls: one fill and
        // four edges.
        if (primitive.borderWidth > 0 && primitive.borderColor.a > 0) {
            Color4B color = toColor4B(primitive.borderColor);
            color.a = scaleOpacity(color.a, opacity);
            std::size_t n = primitive.points.size();
            for (std::size_t i = 0; i < n; ++i) {
                // The remainder joins the last point back to the first.
                std::vector<Vec2> quad = edgeQuad(
                    primitive.points[i], primitive.points[(i + 1) % n], primitive.borderWidth);
                if (quad.empty()) {
                    continue;
                }
                for (Vec2& point : quad) {
                    // The border is built in node space and transformed afterwards, so it scales
                    // with the node: width 1 at scale 2 appears 2 wide.
                    point = transform.apply(point);
                }
                renderer.drawPolygon(quad, color);
            }
        }
    }
}

} // namespace engine
