// Design-space mapping and the clip-region geometry, without any renderer.

#include "engine/backends/sdl/ClipGeometry.h"
#include "engine/backends/sdl/DesignViewport.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Rect;
using engine::Size;
using engine::Vec2;
using namespace engine::sdl;

namespace {

// Checks how design coordinates map to window pixels and how polygons are intersected, subtracted
// and joined for clipping. Regions are judged mostly by total area, which does not depend on how
// they are cut into pieces; windings cancel out here, but overlapping pieces would count twice. A
// single polygon used as the cutter goes through normalised first.
float area(const std::vector<Polygon>& pieces) {
    float total = 0;
    for (const Polygon& p : pieces) {
        total += std::fabs(signedArea2(p)) * 0.5f;
    }
    return total;
}

Polygon square(float x, float y, float size) {
    return rectanglePolygon(Rect(x, y, size, size));
}

} // namespace

TEST(DesignViewport, WindowOfTheDesignAspectIsFilledAtOneScale) {
    DesignViewport full(Size(720, 1280), Size(360, 640));
    // 360 / 720 and 640 / 1280 are both 0.5. Design y grows upwards and pixel y downwards, so
    // design y = 0 maps to pixel y = 640.
    EXPECT_FLOAT_EQ(full.scale(), 0.5f);
    EXPECT_TRUE(full.toPixel(Vec2(0, 0)).equals(Vec2(0, 640)));      // bottom-left
    EXPECT_TRUE(full.toPixel(Vec2(720, 1280)).equals(Vec2(360, 0))); // top-right
    EXPECT_TRUE(full.toDesign(Vec2(180, 320)).equals(Vec2(360, 640)));
}

TEST(DesignViewport, ResizedWindowKeepsTheWidthAndTheHeightFollows) {
    // A wider-than-tall window: 720 across, the height from its aspect.
    Size window(900, 1000);
    // 720 · 1000 / 900 = 800. Both axes then scale by 1.25 and no band is left, hence the zero
    // offset.
    float height = DesignViewport::designHeightFor(720, window);
    EXPECT_FLOAT_EQ(height, 800);
    DesignViewport view(Size(720, height), window);
    EXPECT_FLOAT_EQ(view.scale(), 1.25f);
    EXPECT_TRUE(view.offset().equals(Vec2::ZERO));
    for (Vec2 p : {Vec2(0, 0), Vec2(360, 400), Vec2(719, 1), Vec2(10, 799)}) {
        EXPECT_TRUE(view.toDesign(view.toPixel(p)).equals(p, 1e-3f));
    }
}

TEST(DesignViewport, OtherAspectsAreCentredNotStretched) {
    DesignViewport view(Size(720, 1280), Size(1000, 1000));
    // The smaller of 1000 / 720 and 1000 / 1280 is taken so that the whole design fits. Its width
    // becomes 562.5 pixels, leaving 437.5 to share between the sides.
    EXPECT_FLOAT_EQ(view.scale(), 1000.0f / 1280.0f);
    Rect area = view.pixelArea();
    EXPECT_NEAR(area.size.width, 562.5f, 1e-3f);
    // Centred on a whole pixel (218.75 down to 218), so picture edges stay on pixel edges.
    EXPECT_FLOAT_EQ(area.origin.x, 218);
    EXPECT_FLOAT_EQ(area.origin.y, 0);
    EXPECT_FLOAT_EQ(area.size.height, 1000);
    // A design square stays square in pixels.
    Vec2 a = view.toPixel(Vec2(100, 100)), b = view.toPixel(Vec2(200, 200));
    // Absolute values, because the y axis flips between the two spaces.
    EXPECT_NEAR(std::fabs(b.x - a.x), std::fabs(b.y - a.y), 1e-3f);
}

TEST(ClipGeometry, SubtractionLeavesDisjointConvexPieces) {
    Polygon a = square(0, 0, 10), b = normalised(square(5, 5, 10));
    std::vector<Polygon> rest = subtract(a, b);
    // The squares share a 5 × 5 corner: 100 - 25 = 75.
    EXPECT_NEAR(area(rest), 75, 1e-3f);
    for (const Polygon& piece : rest) {
        // The pieces touch b along the cut, so an intersection without area must come out empty.
        EXPECT_TRUE(intersect(piece, b).empty());
    }
    EXPECT_NEAR(area(subtract(a, normalised(square(20, 20, 5)))), 100, 1e-3f); // apart
    EXPECT_TRUE(subtract(square(2, 2, 3), normalised(a)).empty());             // inside
}

TEST(ClipGeometry, UnionAndComplementCountOverlapsOnce) {
    std::vector<Polygon> shapes{square(0, 0, 10), square(5, 5, 10), square(6, 6, 2)};
    // 100 + 100 - 25 = 175; the small third square lies inside both others and adds nothing.
    EXPECT_NEAR(area(disjointUnion(shapes)), 175, 1e-2f);
    // The first argument bounds the complement, here 20 × 20 = 400, and holds all the shapes.
    std::vector<Polygon> outside = complement(square(0, 0, 20), shapes);
    EXPECT_NEAR(area(outside), 400 - 175, 1e-2f);
    EXPECT_NEAR(area(intersect(disjointUnion(shapes), outside)), 0, 1e-2f);
    // Windings do not matter: a clockwise triangle clips like a counter-clockwise one.
    Polygon cw{{0, 0}, {0, 10}, {10, 0}};
    EXPECT_NEAR(area(disjointUnion({cw})), 50, 1e-3f);
    EXPECT_NEAR(area(complement(square(0, 0, 10), {cw})), 50, 1e-3f);
}

TEST(ClipGeometry, CutEdgesKeepTheTextureCoordinates) {
    // Each vertex is a position and its texture coordinate, with uv = position / 10 across the
    // quad. Cutting at x = 5 creates new vertices, whose u must be interpolated to 0.5.
    ClipPolygon quad{{{0, 0}, {0, 0}}, {{10, 0}, {1, 0}}, {{10, 10}, {1, 1}}, {{0, 10}, {0, 1}}};
    ClipPolygon cut = intersect(quad, normalised(rectanglePolygon(Rect(5, 0, 10, 10))));
    ASSERT_FALSE(cut.empty());
    for (const ClipVertex& v : cut) {
        EXPECT_GE(v.position.x, 5 - 1e-4f);
        EXPECT_NEAR(v.uv.x, v.position.x / 10, 1e-4f);
        EXPECT_NEAR(v.uv.y, v.position.y / 10, 1e-4f);
    }
}

TEST(ClipGeometry, OnlyOneUpRightRectangleCountsAsARectangle) {
    Rect rect;
    // On success the rectangle is returned through the second argument.
    EXPECT_TRUE(isSingleRectangle({normalised(square(3, 4, 5))}, rect));
    EXPECT_EQ(rect, Rect(3, 4, 5, 5));
    Polygon diamond{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    EXPECT_FALSE(isSingleRectangle({diamond}, rect));
    // Together these squares form a 4 × 2 rectangle, but pieces are not merged, so two never count
    // as one.
    EXPECT_FALSE(isSingleRectangle({square(0, 0, 2), square(2, 0, 2)}, rect));
}
