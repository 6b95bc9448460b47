/*
 * Checks the clip regions a ClippingNode builds from its stencil, and the polygons a DrawNode
 * emits. Trees are either drawn into a recording renderer, whose clips and polygons are then
 * compared, or asked directly for their region through computeClipRegion(). Expected points are in
 * world space, so each one is the local point with the transforms of all its ancestors applied.
 */
#include "engine/scene/ClippingNode.h"
#include "engine/director/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/DrawableFixture.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::RecordingRenderer;

namespace {

constexpr Color4F BLACK{0, 0, 0, 1};

// Compares point by point, so the starting corner and the winding must match too. The ASSERT
// leaves only this helper, not the calling test; it keeps the loop from indexing past a shorter
// list.
void expectPolygon(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(actual[i].equals(expected[i], 1e-3f))
            << "point " << i << ": (" << actual[i].x << ", " << actual[i].y << ")";
    }
}

class ClippingNodeTest : public testing_support::DrawableFixture {};

TEST_F(ClippingNodeTest, PassesTheStencilsWorldPolygonsAroundItsChildren) {
    // A tool mask: a dark layer shown everywhere except two cell-sized holes.
    Node* root = Node::create();
    root->setPosition(50, 100);
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(70, 70), BLACK);
    stencil->drawSolidRect(Vec2(70, 0), Vec2(140, 70), BLACK);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    // The stencil inherits this offset as a child would: 50 + 10 = 60 and 100 + 0 = 100, so its
    // first corner lands at (60, 100).
    clip->setPosition(10, 0);
    root->addChild(clip);
    DrawNode* mask = DrawNode::create();
    mask->drawSolidRect(Vec2(0, 0), Vec2(720, 1280), Color4F{0, 0, 0, 0.5f});
    clip->addChild(mask);

    RecordingRenderer& renderer = draw(root);
    // One clip wraps one polygon, which is the mask; the stencil's two rectangles appear only as
    // region polygons.
    EXPECT_EQ(renderer.callSummary(), "clip( polygon )");
    ASSERT_EQ(renderer.clips().size(), 1u);
    const ClipRegion& region = renderer.clips()[0];
    EXPECT_TRUE(region.inverted);
    ASSERT_EQ(region.polygons.size(), 2u);
    expectPolygon(region.polygons[0], {{60, 100}, {130, 100}, {130, 170}, {60, 170}});
    expectPolygon(region.polygons[1], {{130, 100}, {200, 100}, {200, 170}, {130, 170}});
    // The stencil itself is not drawn.
    ASSERT_EQ(renderer.polygons().size(), 1u);
    // An alpha of 0.5 becomes 0.5 × 255 = 127.5, rounded up to 128.
    EXPECT_EQ(renderer.polygons()[0].color, Color4B(0, 0, 0, 128));
}

TEST_F(ClippingNodeTest, StencilTransformsAndVisibilityCount) {
    Node* stencilRoot = Node::create();
    stencilRoot->setPosition(100, 0);
    // The scale applies before the position: the corner (10, 10) becomes (100 + 20, 0 + 20) =
    // (120, 20).
    stencilRoot->setScale(2);
    DrawNode* shown = DrawNode::create();
    shown->drawSolidRect(Vec2(0, 0), Vec2(10, 10), BLACK);
    DrawNode* hidden = DrawNode::create();
    hidden->drawSolidRect(Vec2(0, 0), Vec2(500, 500), BLACK);
    hidden->setVisible(false);
    DrawNode* outline = DrawNode::create();
    outline->drawRect(Vec2(0, 0), Vec2(500, 500), Color4F{1, 1, 1, 1}); // no fill: no region
    stencilRoot->addChild(shown);
    stencilRoot->addChild(hidden);
    stencilRoot->addChild(outline);

    ClippingNode* clip = ClippingNode::create(stencilRoot);
    EXPECT_FALSE(clip->isInverted());
    ClipRegion region = clip->computeClipRegion(AffineTransform::IDENTITY);
    // Of the three children only the visible, filled one counts. A region from either 500-wide
    // square would show up as an extra polygon.
    ASSERT_EQ(region.polygons.size(), 1u);
    expectPolygon(region.polygons[0], {{100, 0}, {120, 0}, {120, 20}, {100, 20}});
}

TEST_F(ClippingNodeTest, SpriteStencilsClipToTheirQuad) {
    png("hole.png", 40, 20);
    Sprite* hole = Sprite::create("hole.png");
    ASSERT_NE(hole, nullptr);
    // The sprite is centred on its position, so the 40×20 quad reaches 20 to each side and 10 up
    // and down: x from 80 to 120, y from 90 to 110.
    hole->setPosition(100, 100);
    ClippingNode* clip = ClippingNode::create(hole);
    ClipRegion region = clip->computeClipRegion(AffineTransform::IDENTITY);
    ASSERT_EQ(region.polygons.size(), 1u);
    expectPolygon(region.polygons[0], {{80, 90}, {120, 90}, {120, 110}, {80, 110}});
}

TEST_F(ClippingNodeTest, ClearedStencilGivesAnEmptyRegionAndHiddenClipDrawsNothing) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(70, 70), BLACK);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(DrawNode::create());
    // Clearing happens after the clip was created, so the region must be built from the stencil's
    // content at draw time. The clip is still recorded, with no polygons and its inverted flag
    // intact.
    stencil->clear();
    RecordingRenderer& renderer = draw(clip);
    ASSERT_EQ(renderer.clips().size(), 1u);
    EXPECT_TRUE(renderer.clips()[0].polygons.empty());
    EXPECT_TRUE(renderer.clips()[0].inverted);

    clip->setVisible(false);
    // draw() reuses one renderer and begins a new frame, so the reference taken above now shows
    // this second, empty record as well.
    EXPECT_EQ(draw(clip).callSummary(), "");
}

TEST_F(ClippingNodeTest, StencilActionsRunWhileTheClipIsInTheScene) {
    // The stencil is never added with addChild, so the clip itself has to pass entering and
    // leaving the scene on to it. No step runs in this test, so the autorelease pool still keeps
    // both nodes alive for the last check.
    DrawNode* stencil = DrawNode::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    EXPECT_FALSE(stencil->isRunning());
    scene()->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(ClippingNodeTest, DrawNodeDrawsFillsBordersAndDots) {
    DrawNode* node = DrawNode::create();
    node->setPosition(10, 10);
    const Vec2 square[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    node->drawPolygon(square, 4, BLACK, 1, Color4F{1, 0, 0, 1});
    node->drawDot(Vec2(50, 50), 5, Color4F{0, 1, 0, 1});
    node->drawPolygon(square, 2, BLACK, 0, BLACK); // too few points: ignored
    // The polygon with its border counts as one primitive and the dot as another; they split into
    // separate polygons only when drawn.
    EXPECT_EQ(node->getPrimitives().size(), 2u);

    RecordingRenderer& renderer = draw(node);
    // The fill, four border quads, the dot.
    ASSERT_EQ(renderer.polygons().size(), 6u);
    // Local points shift by the node's position, (10, 10). The fill comes first, so the border
    // lies on top of it.
    expectPolygon(renderer.polygons()[0].points, {{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    EXPECT_EQ(renderer.polygons()[0].color, Color4B(0, 0, 0, 255));
    // The bottom edge's border is 1 wide, centred on the edge.
    expectPolygon(renderer.polygons()[1].points,
                  {{10, 9.5f}, {30, 9.5f}, {30, 10.5f}, {10, 10.5f}});
    EXPECT_EQ(renderer.polygons()[1].color, Color4B(255, 0, 0, 255));
    const auto& dot = renderer.polygons()[5].points;
    // The dot is a many-sided polygon whose points lie on the circle: centre (50, 50) + (10, 10) =
    // (60, 60), radius 5.
    ASSERT_GE(dot.size(), 12u);
    for (const Vec2& point : dot) {
        EXPECT_NEAR(point.distance(Vec2(60, 60)), 5, 1e-3f);
    }
    node->clear();
    EXPECT_TRUE(draw(node).polygons().empty());
}

} // namespace
