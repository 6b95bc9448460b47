#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace engine::sdl {

// Clipping by geometry: a clip region is kept as a list of disjoint convex polygons, and every
// drawn triangle is cut against them. This works the same on every SDL renderer (the software
// one has no stencil and no custom blend modes) and draws no pixel twice.
using Polygon = std::vector<Vec2>;

// A vertex carrying its texture coordinate, so cut edges keep the right part of the picture.
struct ClipVertex {
    Vec2 position;
    Vec2 uv;
};
using ClipPolygon = std::vector<ClipVertex>;

// Twice the signed area (positive for one winding, negative for the other).
float signedArea2(const Polygon& polygon);
// The same polygon with a positive signed area; points of a degenerate polygon are dropped.
Polygon normalised(const Polygon& polygon);

// The part of `subject` inside the convex polygon `clip` (normalised).
Polygon intersect(const Polygon& subject, const Polygon& clip);
ClipPolygon intersect(const ClipPolygon& subject, const Polygon& clip);
// The part of `subject` outside the convex polygon `clip` (normalised), as disjoint pieces.
std::vector<Polygon> subtract(const Polygon& subject, const Polygon& clip);

// The union of `polygons` as disjoint convex pieces.
std::vector<Polygon> disjointUnion(const std::vector<Polygon>& polygons);
// What of `bounds` lies outside every one of `polygons`, as disjoint convex pieces.
std::vector<Polygon> complement(const Polygon& bounds, const std::vector<Polygon>& polygons);
// Pairwise intersection of two sets of disjoint pieces.
std::vector<Polygon> intersect(const std::vector<Polygon>& a, const std::vector<Polygon>& b);

// The axis-aligned bounding rectangle of the pieces (y down or up alike).
Rect boundsOf(const std::vector<Polygon>& pieces);
// True when the pieces are exactly one axis-aligned rectangle; `rect` receives it.
bool isSingleRectangle(const std::vector<Polygon>& pieces, Rect& rect);
Polygon rectanglePolygon(const Rect& rect);

} // namespace engine::sdl
