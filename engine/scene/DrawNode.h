#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// Filled shapes in node space, kept until cleared. Clipping nodes read the shapes of a draw
// node stencil through `getPolygons`.
class DrawNode : public Node {
public:
    // One shape: a filled polygon with an optional border of `borderWidth` centred on its edges.
    struct Primitive {
        std::vector<Vec2> points;
        Color4F fill;
        float borderWidth = 0;
        Color4F borderColor;
    };

    static DrawNode* create();

    // The axis-aligned rectangle between two corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
    // A filled circle, approximated by a polygon.
    void drawDot(const Vec2& center, float radius, const Color4F& color);
    void clear();

    const std::vector<Primitive>& getPrimitives() const { return m_primitives; }
    // Outlines of the filled shapes (those with a visible fill) in node space.
    std::vector<std::vector<Vec2>> getPolygons() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    DrawNode() = default;

private:
    std::vector<Primitive> m_primitives;
};

Color4B toColor4B(const Color4F& color);

} // namespace engine
