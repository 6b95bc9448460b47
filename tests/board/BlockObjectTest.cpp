/*
 * Exercises a single board cell, whose bottom kind, its parameter, top, top count, mid and mid
 * count are packed into one integer by makeBlock. The table-driven cases load a code and compare
 * what the cell allows, where it is closed, what a hit does or which pictures it draws. The
 * fixture-based cases let time pass, either by calling update on the cell or by stepping the
 * running scene, because hits, holds and animations depend on it. In the hit tests the order is
 * hit, then update, then hit again, since update is what lets the same layer be hit once more.
 */
#include "game/board/BlockObject.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameUtils.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the code is set here: no position, no layers and no create call. That is enough for tests
// that read predicates or fields; tests that look at sprites go on to call create.
engine::RefPtr<BlockObject> newBlock(int code) {
    auto block = engine::make_ref<BlockObject>();
    block->setCode(code);
    return block;
}

// -- predicates by bottom kind and by top kind

struct PredicateCase {
    int code;
    bool match, moveIn, moveOut, doorIn, insert;
};

class BlockPredicates : public ::testing::TestWithParam<PredicateCase> {};

// The five answers are independent, so a row can mix them. A lock on a normal cell gives match
// true, moveIn true, moveOut false, doorIn false and insert true: its piece can be matched but
// can't leave. A cover differs from the lock in match alone.
TEST_P(BlockPredicates, FollowBothTheBottomAndTheTop) {
    const PredicateCase& c = GetParam();
    auto block = newBlock(c.code);
    EXPECT_EQ(block->isMatchColor(), c.match);
    EXPECT_EQ(block->canMoveIn(), c.moveIn);
    EXPECT_EQ(block->canMoveOut(), c.moveOut);
    EXPECT_EQ(block->canDoorMoveIn(), c.doorIn);
    EXPECT_EQ(block->canInsertGem(), c.insert);
}

using board::makeBlock;
// The test name is built from the code, and gtest needs names to be unique within one
// instantiation, so a code may appear only once in this list. The last row passes a bare number as
// the bottom kind and expects every predicate to refuse.
INSTANTIATE_TEST_SUITE_P(
    Bottoms, BlockPredicates,
    ::testing::Values(
        PredicateCase{makeBlock(BOTTOM_NONE), false, false, false, false, false},
        PredicateCase{makeBlock(BOTTOM_DIRT_SOURCE), false, false, false, false, false},
        PredicateCase{makeBlock(BOTTOM_COIL_GUN), false, false, true, false, true},
        PredicateCase{makeBlock(BOTTOM_GEM_GUN), false, false, true, false, true},
        PredicateCase{makeBlock(BOTTOM_NORMAL), true, true, true, true, true},
        PredicateCase{makeBlock(BOTTOM_ROPE, ROPE_DOWN), true, true, true, true, true},
        PredicateCase{makeBlock(BOTTOM_DOOR_IN), true, true, true, true, true},
        PredicateCase{makeBlock(BOTTOM_DOOR_OUT), true, true, true, true, true},
        PredicateCase{makeBlock(BOTTOM_MAGNET), true, true, true, true, true},
        PredicateCase{makeBlock(BOTTOM_DECOR), true, true, true, true, true},
        PredicateCase{makeBlock(12), false, false, false, false, false}),
    [](const auto& testInfo) { return "Code" + std::to_string(testInfo.param.code); });

// These rows share the test body with the list above and differ in holding a top. Stone, dirt and
// egg nest turn all five answers of a normal cell to false. The spawner row shows that the bottom
// and the top are combined: the gun alone allows moveOut, the lock takes that away, and insert
// stays true because both permit it.
INSTANTIATE_TEST_SUITE_P(
    Tops, BlockPredicates,
    ::testing::Values(
        PredicateCase{makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 3), false, false, false, false, false},
        PredicateCase{makeBlock(BOTTOM_NORMAL, 0, TOP_DIRT, 1), false, false, false, false, false},
        PredicateCase{makeBlock(BOTTOM_NORMAL, 0, TOP_EGG_NEST, 3), false, false, false, false,
                      false},
        PredicateCase{makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1), true, true, false, false, true},
        PredicateCase{makeBlock(BOTTOM_NORMAL, 0, TOP_COVER, 1), false, true, false, false, true},
        PredicateCase{makeBlock(BOTTOM_NORMAL, 0, TOP_VIRUS, 1), false, true, false, false, true},
        // A lock over a spawner: both rows must allow it.
        PredicateCase{makeBlock(BOTTOM_GEM_GUN, 0, TOP_LOCK, 1), false, false, false, false, true}),
    [](const auto& testInfo) { return "Code" + std::to_string(testInfo.param.code); });

// -- edges: ropes and doors

struct EdgeCase {
    int code;
    ROPE_DIR dir;
    bool out, in;
};

class BlockEdges : public ::testing::TestWithParam<EdgeCase> {};

// Leaving and entering are asked separately for the same edge because they can differ. An open gun
// cell lets a piece out downwards but none in, while a locked cell does the reverse on an edge
// without a rope.
TEST_P(BlockEdges, RopesAndDoorsCloseTheirEdges) {
    const EdgeCase& c = GetParam();
    auto block = newBlock(c.code);
    EXPECT_EQ(block->canMoveOutFromDir(c.dir), c.out);
    EXPECT_EQ(block->canMoveInFromDir(c.dir), c.in);
}

// For a rope cell the second argument is a set of direction bits naming the closed edges, so
// ROPE_UP | ROPE_LEFT closes two at once. For the door cells it is a plain number that doesn't
// name an edge: the kind decides, with the entry door closed at the bottom and the exit door
// closed at the top.
constexpr int kRopeRight = makeBlock(BOTTOM_ROPE, ROPE_RIGHT);
constexpr int kRopeUpLeft = makeBlock(BOTTOM_ROPE, ROPE_UP | ROPE_LEFT);
constexpr int kDoorIn = makeBlock(BOTTOM_DOOR_IN, 2);
constexpr int kDoorOut = makeBlock(BOTTOM_DOOR_OUT, 2);
constexpr int kLockedRope = makeBlock(BOTTOM_ROPE, ROPE_RIGHT, TOP_LOCK, 1);

INSTANTIATE_TEST_SUITE_P(
    Edges, BlockEdges,
    ::testing::Values(
        EdgeCase{kRopeRight, ROPE_RIGHT, false, false}, EdgeCase{kRopeRight, ROPE_DOWN, true, true},
        EdgeCase{kRopeRight, ROPE_LEFT, true, true}, EdgeCase{kRopeRight, ROPE_UP, true, true},
        EdgeCase{kRopeUpLeft, ROPE_UP, false, false},
        EdgeCase{kRopeUpLeft, ROPE_LEFT, false, false},
        EdgeCase{kRopeUpLeft, ROPE_DOWN, true, true}, EdgeCase{kDoorIn, ROPE_DOWN, false, false},
        EdgeCase{kDoorIn, ROPE_UP, true, true}, EdgeCase{kDoorIn, ROPE_LEFT, true, true},
        EdgeCase{kDoorOut, ROPE_UP, false, false}, EdgeCase{kDoorOut, ROPE_DOWN, true, true},
        EdgeCase{makeBlock(BOTTOM_NORMAL), ROPE_DOWN, true, true},
        // A lock keeps the piece in whatever the edge; pieces may still enter.
        EdgeCase{kLockedRope, ROPE_DOWN, false, true},
        EdgeCase{kLockedRope, ROPE_RIGHT, false, false},
        EdgeCase{makeBlock(BOTTOM_GEM_GUN), ROPE_DOWN, true, false}),
    [](const auto& testInfo) {
        // The same code is tried with several directions, so the direction has to be part of the
        // name to keep it unique.
        return "Code" + std::to_string(testInfo.param.code) + "Edge" +
               std::to_string(testInfo.param.dir);
    });

// -- fields

TEST(BlockFields, FixedStartMarkerReadsBack) {
    auto block = newBlock(makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1));
    EXPECT_FALSE(block->IsNewWithGem());
    block->setIsNewWithGem(true);
    EXPECT_TRUE(block->IsNewWithGem());
    EXPECT_EQ(block->getTopType(), TOP_LOCK);
    // Clearing the marker must give back exactly the code the cell started with, which shows that
    // setting it disturbed no other field.
    block->setIsNewWithGem(false);
    EXPECT_EQ(block->getCode(), makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1));
}

// -- hits, on a drawn board

class BlockHits : public BoardFixture {
protected:
    // A cell drawn on layers of the running scene.
    engine::RefPtr<BlockObject> drawnBlock(int pos, int code) {
        // The layer is made on first use and then shared, so several cells in one test are drawn
        // in the same scene. The pointer doesn't own the layer, which hangs in the scene as a
        // child.
        if (!m_layer) {
            m_layer = engine::Layer::create();
            scene()->addChild(m_layer);
        }
        auto block = newBlock(0);
        block->setPos(pos);
        // One layer stands in for all four roles, so everything the cell draws ends up in a single
        // child list, in drawing order. The layers are handed over before create, which does the
        // drawing.
        block->setBlockLayer(m_layer, m_layer, m_layer, m_layer);
        block->create(code);
        return block;
    }

    engine::Layer* m_layer = nullptr;
};

TEST_F(BlockHits, AHitOnATopTakesOneLayerAndHoldsTheCell) {
    auto block = newBlock(0);
    block->setPos(40);
    block->create(makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 3));

    EXPECT_FALSE(block->Bomb()); // the piece under a top is never hit through it
    EXPECT_EQ(block->getTopNum(), 2);
    EXPECT_TRUE(block->isHolding());
    EXPECT_FLOAT_EQ(block->getHoldTime(), 0.5f);

    // A second blast in the same frame takes nothing more.
    EXPECT_FALSE(block->Bomb());
    EXPECT_EQ(block->getTopNum(), 2);

    // The hold falls from 0.5 to 0.2 s, and the update also makes the top hittable again. The next
    // hit sets the hold back to 0.5 rather than adding to it: 0.5 - 0.4 leaves 0.1, and the last
    // update of 0.1 ends it. An added hold would still have 0.2 s to run.
    block->update(0.3f);
    EXPECT_TRUE(block->isHolding());
    EXPECT_EQ(block->Bomb(), false);
    EXPECT_EQ(block->getTopNum(), 1);
    block->update(0.4f);
    EXPECT_TRUE(block->isHolding()); // the new hit held it again for 0.5 s
    block->update(0.1f);
    EXPECT_FALSE(block->isHolding());
}

TEST_F(BlockHits, TheLastLayerKeepsItsKindButDrawsNothing) {
    auto block = newBlock(0);
    block->setPos(10);
    block->create(makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1));
    ASSERT_EQ(block->getTopSprites().size(), 1u);
    EXPECT_EQ(block->getTopSprites()[0]->getName(), "block_t_31_a.png");

    // The count goes from 1 to 0 while the kind field stays TOP_LOCK, so code that asks whether a
    // top is left can't go by the kind alone.
    EXPECT_FALSE(block->Bomb());
    EXPECT_EQ(block->getTopType(), TOP_LOCK);
    EXPECT_EQ(block->getTopNum(), 0);
    EXPECT_TRUE(block->getTopSprites().empty());
}

struct BottomHitCase {
    int bottom;
    bool pieceHit;
};

class BottomHits : public ::testing::TestWithParam<BottomHitCase> {};

// The return value of Bomb says whether the blast reaches the piece. With no top in the way the
// bottom kind decides: holes, dirt sources and both guns answer false.
TEST_P(BottomHits, PieceIsHitOnlyOnPlayableCells) {
    auto block = newBlock(makeBlock(GetParam().bottom));
    EXPECT_EQ(block->Bomb(), GetParam().pieceHit);
}

INSTANTIATE_TEST_SUITE_P(
    Bottoms, BottomHits,
    ::testing::Values(BottomHitCase{BOTTOM_NONE, false}, BottomHitCase{BOTTOM_NORMAL, true},
                      BottomHitCase{BOTTOM_ROPE, true}, BottomHitCase{BOTTOM_DIRT_SOURCE, false},
                      BottomHitCase{BOTTOM_MAGNET, true}, BottomHitCase{BOTTOM_COIL_GUN, false},
                      BottomHitCase{BOTTOM_GEM_GUN, false}, BottomHitCase{BOTTOM_DECOR, true}),
    [](const auto& testInfo) { return "Bottom" + std::to_string(testInfo.param.bottom); });

TEST_F(BlockHits, ProtectedTopIgnoresHits) {
    auto block = newBlock(makeBlock(BOTTOM_NORMAL, 0, TOP_EGG_NEST, 3));
    // The flag lasts until the next update. The first hit is dropped entirely, with neither a
    // layer taken nor a hold started, and after one update the same call takes the nest from 3 to
    // 2.
    block->m_topProtectedNow = true;
    block->BombTop();
    EXPECT_EQ(block->getTopNum(), 3);
    EXPECT_FALSE(block->isHolding());
    block->update(0.016f);
    block->BombTop();
    EXPECT_EQ(block->getTopNum(), 2);
}

TEST_F(BlockHits, FloorLosesOneLayerPerFrame) {
    auto block = newBlock(0);
    block->setPos(5);
    block->create(makeBlock(BOTTOM_NORMAL, 0, 0, 0, MID_FLOOR, 2));
    ASSERT_EQ(block->getMidSprites().size(), 1u);
    EXPECT_EQ(block->getMidSprites()[0]->getName(), "block_m_12_a.png");
    // Two hits without an update between them cost one layer, so the count goes from 2 to 1 and
    // the picture changes from 12 to 11. After the update the third hit removes the last layer,
    // which clears the sprites but leaves the kind set.
    block->BombMid();
    block->BombMid();
    EXPECT_EQ(block->getMidNum(), 1);
    EXPECT_EQ(block->getMidSprites()[0]->getName(), "block_m_11_a.png");
    block->update(0.016f);
    block->BombMid();
    EXPECT_EQ(block->getMidNum(), 0);
    EXPECT_TRUE(block->getMidSprites().empty());
    EXPECT_EQ(block->getMidType(), MID_FLOOR);
}

struct NewTopCase {
    BLOCK_TOP_TYPE kind;
    int asked;
    int startCount; // the count field before the top is placed
    int expected;
};

class NewTops : public BoardFixture, public ::testing::WithParamInterface<NewTopCase> {};

TEST_P(NewTops, CountDependsOnTheKind) {
    const NewTopCase& c = GetParam();
    auto block = newBlock(0);
    block->setPos(20);
    // The count field is filled while the kind is still TOP_NONE, so the test can tell whether
    // newTop overwrites an old count or keeps it.
    block->create(makeBlock(BOTTOM_NORMAL, 0, TOP_NONE, c.startCount));
    block->newTop(c.kind, c.asked);
    EXPECT_EQ(block->getTopType(), c.kind);
    EXPECT_EQ(block->getTopNum(), c.expected);
    EXPECT_TRUE(block->m_topNewThisMove);
}

// Stone takes the count asked for, and an egg nest gets 3 even when 1 is asked. Dirt, cover and
// virus get 1 whatever is asked. A lock ignores the request and keeps what the field held: asked
// for 5 over a stored 2, it ends with 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NewTops,
    ::testing::Values(NewTopCase{TOP_STONE, 4, 0, 4}, NewTopCase{TOP_EGG_NEST, 1, 0, 3},
                      NewTopCase{TOP_LOCK, 5, 2, 2}, NewTopCase{TOP_DIRT, 4, 0, 1},
                      NewTopCase{TOP_COVER, 4, 0, 1}, NewTopCase{TOP_VIRUS, 9, 0, 1}),
    [](const auto& testInfo) { return "Top" + std::to_string(testInfo.param.kind); });

TEST_F(BlockHits, NewTopPopsIn) {
    auto block = drawnBlock(20, makeBlock(BOTTOM_NORMAL));
    block->newTop(TOP_STONE, 2);
    ASSERT_FALSE(block->getTopSprites().empty());
    engine::Node* sprite = block->getTopSprites()[0].get();
    EXPECT_FLOAT_EQ(sprite->getScale(), 0);
    // Steps are 1/60 s, so 18 of them make 0.3 s. The resting scale is 0.98462 rather than 1, and
    // the swell overshoots to 1.3 times that before settling back.
    step(18); // 0.3 s: the first swell ends at 1.3
    EXPECT_NEAR(sprite->getScale(), 1.3f * 0.98462f, 1e-3);
    step(18); // 0.6 s: done
    EXPECT_NEAR(sprite->getScale(), 0.98462f, 1e-3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(BlockHits, VirusMovesToAnEmptyNeighbourOnly) {
    auto from = drawnBlock(30, makeBlock(BOTTOM_NORMAL, 0, TOP_VIRUS, 1));
    auto to = drawnBlock(31, makeBlock(BOTTOM_NORMAL));
    auto taken = drawnBlock(29, makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1));

    // A target that already has a top refuses the move, and both cells must be left as they were.
    from->moveTopToBlockObject(taken.get());
    EXPECT_EQ(from->getTopType(), TOP_VIRUS);
    EXPECT_EQ(taken->getTopType(), TOP_LOCK);

    // Counted before the move, because afterwards the sprites belong to the target and the source
    // list is empty.
    const std::size_t sprites = from->getTopSprites().size();
    from->moveTopToBlockObject(to.get());
    EXPECT_EQ(from->getTopType(), TOP_NONE);
    EXPECT_EQ(from->getTopNum(), 0);
    EXPECT_EQ(to->getTopType(), TOP_VIRUS);
    EXPECT_EQ(to->getTopNum(), 1);
    EXPECT_TRUE(to->m_topMovedNow);
    EXPECT_EQ(to->getTopSprites().size(), sprites);
    EXPECT_TRUE(from->getTopSprites().empty());

    // The sprites slide 0.3 s, then wait 0.2 s before the top counts as arrived.
    EXPECT_TRUE(to->isTopMoving());
    // The slide and the wait add up to 0.5 s. After 27 steps 0.45 s have passed and the top is
    // still moving; 4 more bring it to about 0.52 s, just past the end.
    step(27);
    EXPECT_TRUE(to->isTopMoving());
    step(4);
    EXPECT_FALSE(to->isTopMoving());
    const engine::Vec2 centre = GameUtils::GetBlockPos(31);
    for (const auto& sprite : to->getTopSprites()) {
        EXPECT_NEAR(sprite->getPosition().x, centre.x, 1e-3);
        EXPECT_NEAR(sprite->getPosition().y, centre.y, 1e-3);
    }
}

} // namespace

namespace {

struct BottomDrawingCase {
    int code;
    std::vector<std::string> bottomSprites; // in the order drawn, overlay excluded
    const char* overlay;                    // "" when none
};

class BottomDrawing : public BlockHits, public ::testing::WithParamInterface<BottomDrawingCase> {};

TEST_P(BottomDrawing, DrawsTheKindsPictures) {
    // This has to come before the loop, since drawnBlock is what creates m_layer. The overlay sits
    // among the same children, so it is skipped there and checked by itself below.
    auto block = drawnBlock(40, GetParam().code);
    std::vector<std::string> names;
    for (engine::Node* child : m_layer->getChildren()) {
        if (child != block->getOverlay()) {
            names.push_back(child->getName());
        }
    }
    EXPECT_EQ(names, GetParam().bottomSprites);
    if (*GetParam().overlay) {
        ASSERT_NE(block->getOverlay(), nullptr);
        EXPECT_EQ(block->getOverlay()->getName(), GetParam().overlay);
    } else {
        EXPECT_EQ(block->getOverlay(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BottomDrawing,
    ::testing::Values(
        BottomDrawingCase{makeBlock(BOTTOM_NONE), {}, ""},
        BottomDrawingCase{makeBlock(BOTTOM_NORMAL), {"block.png"}, ""},
        BottomDrawingCase{makeBlock(BOTTOM_ROPE, ROPE_RIGHT | ROPE_DOWN | ROPE_LEFT),
                          {"block.png", "rope.png", "rope.png"},
                          ""},
        BottomDrawingCase{makeBlock(BOTTOM_DOOR_IN, 3),
                          {"block.png", "block_b_3_a.png", "block_door_effect.png"},
                          "block_door_effect_0.png"},
        BottomDrawingCase{makeBlock(BOTTOM_DOOR_OUT, 3),
                          {"block.png", "block_b_4_a.png", "block_door_effect.png"},
                          "block_door_effect_0.png"},
        BottomDrawingCase{
            makeBlock(BOTTOM_DIRT_SOURCE), {"block.png", "block_b_5_a.png"}, "block_b_5_b.png"},
        BottomDrawingCase{makeBlock(BOTTOM_MAGNET), {"block.png", "block_b_6_a.png"}, ""},
        BottomDrawingCase{
            makeBlock(BOTTOM_COIL_GUN), {"block_b_7_a.png", "block_m_11_a.png"}, "block_b_7_b.png"},
        BottomDrawingCase{makeBlock(BOTTOM_GEM_GUN), {}, ""},
        BottomDrawingCase{makeBlock(BOTTOM_DECOR), {"block.png", "block_m_11_a.png"}, ""}),
    [](const auto& testInfo) { return "Code" + std::to_string(testInfo.param.code); });

TEST_F(BlockHits, RopesAreDrawnOnTheRightAndBottomEdges) {
    auto block = drawnBlock(40, makeBlock(BOTTOM_ROPE, ROPE_RIGHT | ROPE_DOWN));
    const engine::Vec2 centre = GameUtils::GetBlockPos(40);
    const float half = AutoSceneSize::getInstance()->cellSize / 2;
    std::vector<engine::Node*> ropes;
    for (engine::Node* child : m_layer->getChildren()) {
        if (child->getName() == "rope.png") {
            ropes.push_back(child);
        }
    }
    ASSERT_EQ(ropes.size(), 2u);
    // The right rope is drawn first and the bottom one second. Each is centred on its edge, half a
    // cell from the middle, with y growing upwards; the bottom one is the same picture turned by
    // 90 degrees.
    EXPECT_EQ(ropes[0]->getPosition(), centre + engine::Vec2(half, 0));
    EXPECT_EQ(ropes[1]->getPosition(), centre - engine::Vec2(0, half));
    EXPECT_FLOAT_EQ(ropes[1]->getRotation(), 90);
}

TEST_F(BlockHits, DoorGlowsOnceAtATime) {
    auto block = drawnBlock(38, makeBlock(BOTTOM_DOOR_IN, 1));
    engine::Node* glow = block->getOverlay();
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->isVisible());
    block->playDoorAnimation();
    // One step lets the started action run, which is when the glow becomes visible. A single
    // running action after the second call shows that nothing was queued or stacked on the first.
    step(1);
    EXPECT_TRUE(glow->isVisible());
    block->playDoorAnimation(); // busy: ignored
    EXPECT_EQ(glow->getNumberOfRunningActions(), 1u);
    stepSeconds(0.6f);
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(glow->getNumberOfRunningActions(), 0u);
}

TEST_F(BlockHits, CoilGunBarrelTurnsHalfARound) {
    auto block = drawnBlock(4, makeBlock(BOTTOM_COIL_GUN));
    engine::Node* barrel = block->getOverlay();
    ASSERT_NE(barrel, nullptr);
    block->playCoilGunAnimation();
    // This second call arrives while the first turn is still under way, and the barrel still ends
    // at 180, one half turn and not two.
    block->playCoilGunAnimation();
    stepSeconds(0.65f);
    EXPECT_FLOAT_EQ(barrel->getRotation(), 180);
}

TEST_F(BlockHits, FieldWritesRedrawOnlyWhatChanged) {
    auto block = drawnBlock(40, makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 2));
    // Kept only to compare addresses: the same pointer in the list means the sprite was not
    // rebuilt. After the last resetBlock the test reads the picture name from the list instead of
    // going through this pointer.
    engine::Node* before = block->getTopSprites()[0].get();
    block->setTopNum(2); // same value: nothing to redraw
    block->resetBlock();
    EXPECT_EQ(block->getTopSprites()[0], before);
    block->setTopNum(1);
    EXPECT_EQ(block->getTopSprites()[0], before); // drawn only by resetBlock
    block->resetBlock();
    EXPECT_EQ(block->getTopSprites()[0]->getName(), "block_t_11_a.png");
}

} // namespace
