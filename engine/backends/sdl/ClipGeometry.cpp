/*
 * Cuts convex polygons against each other with one primitive, a clip against the line through a
 * single edge. Intersection applies it once per clip edge and keeps the inner side; subtraction
 * also collects the outer side at each step. Unions, complements and list intersections are built
 * from those two. The inner side is the positive one, so a clip polygon must have positive signed
 * area, which `normalised` provides. Slivers are dropped along the way to keep the piece lists
 * short.
 */
#include "engine/backends/sdl/ClipGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Compared with `cross`, which is a doubled area and not a distance: along an edge 100 pixels long
// it allows a point to lie a millionth of a pixel outside.
constexpr float EPSILON = 1e-4f;
// Pieces thinner than this (in pixels squared of doubled area) cover no pixel centre worth
// drawing and only cost triangles.
constexpr float MIN_AREA2 = 1e-3f;

// Positive when p lies on the inner side of a to b in a polygon of positive area: a (0,0), b
// (10,0), p (3,2) gives 10 * 2 - 0 * 3 = 20.
float cross(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Sutherland-Hodgman against one edge: keeps the side where cross(a, b, p) * side >= 0.
template <class V, class Pos, class Lerp>
std::vector<V> clipEdge(const std::vector<V>& input, const Vec2& a, const Vec2& b, float side,
                        Pos pos, Lerp lerp) {
    std::vector<V> out;
    if (input.empty()) {
        return out;
    }
    out.reserve(input.size() + 2);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const V& current = input[i];
        const V& next = input[(i + 1) % input.size()];
        float dc = cross(a, b, pos(current)) * side;
        float dn = cross(a, b, pos(next)) * side;
        if (dc >= -EPSILON) {
            out.push_back(current);
        }
        // Exactly one end is kept, so the edge crosses the line and dc differs from dn, which
        // keeps the division valid. With dc = 6 and dn = -2, t = 6 / 8 = 0.75 of the way to
        // `next`.
        if ((dc >= -EPSILON) != (dn >= -EPSILON)) {
            float t = dc / (dc - dn);
            out.push_back(lerp(current, next, t));
        }
    }
    return out;
}

Vec2 positionOf(const Vec2& v) {
    return v;
}
Vec2 lerpPoint(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}
Vec2 positionOfVertex(const ClipVertex& v) {
    return v.position;
}
// Position and uv move by the same t, so the texture does not shift along a cut.
ClipVertex lerpVertex(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t};
}

bool hasArea(const Polygon& polygon) {
    return polygon.size() >= 3 && std::fabs(signedArea2(polygon)) > MIN_AREA2;
}

} // namespace

// Shoelace sum; the modulo closes the outline. A 2 by 3 rectangle at the origin, starting along x,
// gives 0 + 6 + 6 + 0 = 12. An empty polygon gives 0.
float signedArea2(const Polygon& polygon) {
    float area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

Polygon normalised(const Polygon& polygon) {
    if (!hasArea(polygon)) {
        return {};
    }
    Polygon out = polygon;
    if (signedArea2(out) < 0) {
        std::reverse(out.begin(), out.end());
    }
    return out;
}

// Each pass hands its result to the next edge, and the loop stops once nothing is left. An empty
// `clip` cuts nothing, so callers must rule it out if it should mean an empty region.
Polygon intersect(const Polygon& subject, const Polygon& clip) {
    Polygon out = subject;
    for (std::size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        out = clipEdge(out, clip[i], clip[(i + 1) % clip.size()], 1.0f, positionOf, lerpPoint);
    }
    return hasArea(out) ? out : Polygon{};
}

ClipPolygon intersect(const ClipPolygon& subject, const Polygon& clip) {
    ClipPolygon out = subject;
    for (std::size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        out =
            clipEdge(out, clip[i], clip[(i + 1) % clip.size()], 1.0f, positionOfVertex, lerpVertex);
    }
    // Only the vertex count is tested here, so slivers that the plain overload would drop are
    // kept.
    return out.size() >= 3 ? out : ClipPolygon{};
}

std::vector<Polygon> subtract(const Polygon& subject, const Polygon& clip) {
    // Outside a convex polygon = outside edge 0, or inside edge 0 and outside edge 1, and so
    // on: each piece is convex and no two overlap.
    std::vector<Polygon> pieces;
    Polygon rest = subject;
    for (std::size_t i = 0; i < clip.size() && !rest.empty(); ++i) {
        const Vec2& a = clip[i];
        const Vec2& b = clip[(i + 1) % clip.size()];
        // Takes the outer side of this edge from what is inside all earlier edges. A 10 by 10
        // square minus the square from (4,4) to (6,6) gives pieces of area 40, 24, 24 and 8: 96 in
        // total, which is 100 - 4.
        Polygon outside = clipEdge(rest, a, b, -1.0f, positionOf, lerpPoint);
        if (hasArea(outside)) {
            pieces.push_back(std::move(outside));
        }
        rest = clipEdge(rest, a, b, 1.0f, positionOf, lerpPoint);
        if (!hasArea(rest)) {
            rest.clear();
        }
    }
    // What remains in `rest` is the overlap and is discarded. An empty `clip` therefore yields no
    // pieces instead of the whole subject, which is why the callers below skip empty polygons.
    return pieces;
}

std::vector<Polygon> disjointUnion(const std::vector<Polygon>& polygons) {
    std::vector<Polygon> pieces;
    std::vector<Polygon> earlier;
    for (const Polygon& raw : polygons) {
        Polygon polygon = normalised(raw);
        if (polygon.empty()) {
            continue;
        }
        std::vector<Polygon> parts{polygon};
        // Each polygon adds only what the earlier ones do not cover. Two 10 by 10 squares, the
        // second moved 5 along x, give areas 100 and 50.
        for (const Polygon& before : earlier) {
            std::vector<Polygon> next;
            for (const Polygon& part : parts) {
                for (Polygon& piece : subtract(part, before)) {
                    next.push_back(std::move(piece));
                }
            }
            parts = std::move(next);
        }
        for (Polygon& part : parts) {
            pieces.push_back(std::move(part));
        }
        // The whole polygon is stored, not its parts: it covers the same area with fewer cuts for
        // later polygons.
        earlier.push_back(std::move(polygon));
    }
    return pieces;
}

std::vector<Polygon> complement(const Polygon& bounds, const std::vector<Polygon>& polygons) {
    std::vector<Polygon> parts;
    Polygon start = normalised(bounds);
    if (!start.empty()) {
        parts.push_back(std::move(start));
    }
    // Each hole is cut from whatever the previous holes left. With no usable hole the result is
    // the bounds alone; with degenerate bounds it is empty.
    for (const Polygon& raw : polygons) {
        Polygon hole = normalised(raw);
        if (hole.empty()) {
            continue;
        }
        std::vector<Polygon> next;
        for (const Polygon& part : parts) {
            for (Polygon& piece : subtract(part, hole)) {
                next.push_back(std::move(piece));
            }
        }
        parts = std::move(next);
    }
    return parts;
}

// If the pieces within each list are disjoint, so are the results. Those in `b` act as clips and
// need positive area.
std::vector<Polygon> intersect(const std::vector<Polygon>& a, const std::vector<Polygon>& b) {
    std::vector<Polygon> out;
    for (const Polygon& pa : a) {
        for (const Polygon& pb : b) {
            Polygon piece = intersect(pa, pb);
            if (!piece.empty()) {
                out.push_back(std::move(piece));
            }
        }
    }
    return out;
}

Rect boundsOf(const std::vector<Polygon>& pieces) {
    bool first = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Polygon& piece : pieces) {
        for (const Vec2& p : piece) {
            // The first point seeds the box, so (0,0) is not drawn into it by mistake. No points
            // at all gives a zero rectangle.
            if (first) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                first = false;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool isSingleRectangle(const std::vector<Polygon>& pieces, Rect& rect) {
    if (pieces.size() != 1) {
        return false;
    }
    // Written even when the answer turns out false, so use `rect` only after true. A triangle
    // filling half of a 10 by 10 box has area 50 against 100 and fails.
    rect = boundsOf(pieces);
    // A convex polygon whose area equals its bounding box's is that box.
    float area = std::fabs(signedArea2(pieces.front())) * 0.5f;
    float boxArea = rect.size.width * rect.size.height;
    return boxArea > 0 && std::fabs(area - boxArea) <= 1e-3f * boxArea + 1e-3f;
}

// For a positive size this corner order gives positive area, so the result can serve as a clip
// directly.
Polygon rectanglePolygon(const Rect& rect) {
    return {rect.origin,
            {rect.getMaxX(), rect.getMinY()},
            {rect.getMaxX(), rect.getMaxY()},
            {rect.getMinX(), rect.getMaxY()}};
}

} // namespace engine::sdl
