// Where cells and pieces put their sprites: layer, order, offset, rotation, visibility, and
// the state of their running animations a quarter of a second later.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/BlockObject.h"
#include "game/board/GameUtils.h"
#include "game/board/GemObject.h"
#include "game/progress/DataManager.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using board::makeBlock;

// One sprite as seen on screen. Offsets are from the cell centre: `halfX`/`halfY` half cells
// plus `dx`/`dy` units.
struct Placed {
    int layer; // 0 bottom, 1 mid, 2 top, 3 effect
    std::string name;
    float halfX = 0, halfY = 0, dx = 0, dy = 0;
    bool visible = true;
};

// Feeds the trace message in expectPlaced, so a failure names the sprite as the table gives it,
// for example "layer 2 rope.png (0h+0, -1h+0)" for a rope on the lower edge of its cell.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "layer " << p.layer << " " << p.name << " (" << p.halfX << "h+" << p.dx << ", "
               << p.halfY << "h+" << p.dy << ")" << (p.visible ? "" : " hidden");
}

// Draws single blocks and gems on four layers of its own, so that a test can list the layers'
// children and know that they all come from the objects it made. The tests below differ in what
// they read back: block tests look through the layers, while gem tests look at the gem's own
// sprite list.
class SpriteTables : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The centre of cell 0, from which the positions of the other cells are worked out. It is
        // set here so that the expected positions do not depend on a loaded level.
        DataManager::getInstance()->boardOrigin = engine::Vec2(60, 1000);
        // New layers for each test, added to the scene so that it holds them and runs the actions
        // of the sprites on them.
        for (auto& layer : m_layers) {
            layer = engine::Layer::create();
            scene()->addChild(layer);
        }
    }
    void TearDown() override {
        // Drops the references before the base fixture's teardown runs; left to the members' own
        // destruction, they would outlive it.
        m_blocks.clear();
        m_gems.clear();
        BoardFixture::TearDown();
    }

    // Makes a block the way the board does, with position and layers set before create, which puts
    // the sprites on them. The returned pointer is borrowed: m_blocks holds the reference until
    // TearDown.
    BlockObject* drawnBlock(int pos, int code) {
        auto block = engine::make_ref<BlockObject>();
        block->setPos(pos);
        block->setBlockLayer(m_layers[0], m_layers[1], m_layers[2], m_layers[3]);
        block->create(code);
        m_blocks.push_back(block);
        return block.get();
    }

    // The gem counterpart of drawnBlock. A gem is given just the mid and effect layers, and the
    // pointer stays valid until TearDown clears m_gems.
    GemObject* madeGem(int pos, int code) {
        auto gem = engine::make_ref<GemObject>();
        gem->setPos(pos);
        gem->setGemLayer(m_layers[1], m_layers[3]);
        gem->newGem(code);
        m_gems.push_back(gem);
        return gem.get();
    }

    // Every sprite on the four layers, layer by layer in the order drawn, checked against
    // `expected` with positions relative to the centre of `pos`.
    void expectPlaced(int pos, const std::vector<Placed>& expected) {
        // Half a cell is the unit of halfX and halfY, so the tables hold for whatever cell size
        // the screen gives.
        const engine::Vec2 centre = GameUtils::GetBlockPos(pos);
        const float half = AutoSceneSize::getInstance()->cellSize / 2;
        // Flattened to one list of layer and node, so that one index compares layer, drawing order
        // and name together. A sprite on the wrong layer also shifts the entries that follow it.
        std::vector<std::pair<int, engine::Node*>> seen;
        for (int layer = 0; layer < 4; ++layer) {
            for (engine::Node* child : m_layers[layer]->getChildren()) {
                seen.emplace_back(layer, child);
            }
        }
        // Fatal, because the loop below uses the same index for both lists. It also catches extra
        // sprites that the table does not mention.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const Placed& want = expected[i];
            engine::Node* node = seen[i].second;
            SCOPED_TRACE(::testing::Message() << "sprite " << i << ": " << want);
            EXPECT_EQ(seen[i].first, want.layer);
            EXPECT_EQ(node->getName(), want.name);
            // Offsets add up as half cells plus units, with y growing upwards. With a cell of 74
            // units, half is 37, so an entry of 0, -1, 0, 7 lies 7 units above the cell's lower
            // edge, at centre.y - 37 + 7 = centre.y - 30.
            EXPECT_NEAR(node->getPositionX(), centre.x + want.halfX * half + want.dx, 1e-3);
            EXPECT_NEAR(node->getPositionY(), centre.y + want.halfY * half + want.dy, 1e-3);
            EXPECT_EQ(node->isVisible(), want.visible);
        }
    }

    // Borrowed pointers; the scene holds the layers as its children. The index is the layer number
    // used in Placed.
    std::array<engine::Layer*, 4> m_layers{};
    std::vector<engine::RefPtr<BlockObject>> m_blocks;
    std::vector<engine::RefPtr<GemObject>> m_gems;
};

// -- bottoms: every kind's pictures on their layers

struct BottomCase {
    // One row of a block table: the name becomes the test's suffix, the code is what gets drawn,
    // and the sprites are listed in layer order, then drawing order.
    const char* name;
    int code;
    std::vector<Placed> sprites;
};

// The parameter comes in through WithParamInterface because the fixture is already a gtest Test;
// TestWithParam would add a second Test base.
class BottomPlacement : public SpriteTables, public ::testing::WithParamInterface<BottomCase> {};

TEST_P(BottomPlacement, PutsEachPictureOnItsLayerAndPlace) {
    drawnBlock(40, GetParam().code);
    expectPlaced(40, GetParam().sprites);
}

// Hidden sprites are listed too, since expectPlaced counts each child of the layers. The rope row
// sets all four directions yet expects two ropes, one on the right edge and one on the lower edge.
// The hole and the gem gun expect an empty list, so they must not even draw block.png.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BottomPlacement,
    ::testing::Values(
        BottomCase{"Hole", makeBlock(BOTTOM_NONE), {}},
        BottomCase{"Normal", makeBlock(BOTTOM_NORMAL), {{0, "block.png"}}},
        BottomCase{"Rope",
                   makeBlock(BOTTOM_ROPE, ROPE_UP | ROPE_RIGHT | ROPE_DOWN | ROPE_LEFT),
                   {{0, "block.png"}, {2, "rope.png", 1, 0}, {2, "rope.png", 0, -1}}},
        BottomCase{"DoorIn",
                   makeBlock(BOTTOM_DOOR_IN, 5),
                   {{0, "block.png"},
                    {0, "block_b_3_a.png"},
                    {2, "block_door_effect.png", 0, -1, 0, 7},
                    {2, "block_door_effect_0.png", 0, -1, 0, 7, false}}},
        BottomCase{"DoorOut",
                   makeBlock(BOTTOM_DOOR_OUT, 5),
                   {{0, "block.png"},
                    {2, "block_b_4_a.png"},
                    {2, "block_door_effect.png", 0, 1, 0, -7},
                    {2, "block_door_effect_0.png", 0, 1, 0, -7, false}}},
        BottomCase{"DirtSource",
                   makeBlock(BOTTOM_DIRT_SOURCE),
                   {{0, "block.png"}, {0, "block_b_5_a.png"}, {0, "block_b_5_b.png"}}},
        BottomCase{"Magnet", makeBlock(BOTTOM_MAGNET), {{0, "block.png"}, {2, "block_b_6_a.png"}}},
        BottomCase{"CoilGun",
                   makeBlock(BOTTOM_COIL_GUN),
                   {{0, "block_m_11_a.png"},
                    {2, "block_b_7_a.png"},
                    {2, "block_b_7_b.png", 0, 0, -1, -25}}},
        BottomCase{"GemGun", makeBlock(BOTTOM_GEM_GUN), {}},
        BottomCase{"Decor", makeBlock(BOTTOM_DECOR), {{0, "block.png"}, {0, "block_m_11_a.png"}}},
        BottomCase{"Floor",
                   makeBlock(BOTTOM_NORMAL, 0, TOP_NONE, 0, MID_FLOOR, 3),
                   {{0, "block.png"}, {1, "block_m_13_a.png"}}}),
    [](const auto& test) { return std::string(test.param.name); });

// -- tops: the pictures of every kind and count

class TopPlacement : public SpriteTables, public ::testing::WithParamInterface<BottomCase> {};

// All the rows use a normal bottom, so its block.png is put in front here and the table lists just
// what the top adds. The names start with the kind, so two counts of one kind need two rows.
TEST_P(TopPlacement, DrawsTheKindsPicturesAboveThePieces) {
    drawnBlock(40, GetParam().code);
    std::vector<Placed> expected{{0, "block.png"}};
    expected.insert(expected.end(), GetParam().sprites.begin(), GetParam().sprites.end());
    expectPlaced(40, expected);
}

// The count decides the pictures: a stone with count 0 leaves just the bottom, and a nest shows
// one picture at 3 but three at 1, the last of them hidden.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TopPlacement,
    ::testing::Values(
        BottomCase{"Stone", makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 3), {{2, "block_t_13_a.png"}}},
        BottomCase{"SpentStone", makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 0), {}},
        BottomCase{"Dirt",
                   makeBlock(BOTTOM_NORMAL, 0, TOP_DIRT, 1),
                   {{2, "block_t_21_a.png"}, {2, "block_t_21_b.png"}}},
        BottomCase{"Lock", makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1), {{2, "block_t_31_a.png"}}},
        BottomCase{"Cover", makeBlock(BOTTOM_NORMAL, 0, TOP_COVER, 1), {{2, "block_t_41_a.png"}}},
        BottomCase{"Virus",
                   makeBlock(BOTTOM_NORMAL, 0, TOP_VIRUS, 1),
                   {{2, "block_t_51_a.png"},
                    {2, "block_t_51_b1.png"},
                    {2, "block_t_51_b2.png"},
                    {2, "block_t_51_c_0.png", 0, 0, 0, 0, false}}},
        BottomCase{
            "FullNest", makeBlock(BOTTOM_NORMAL, 0, TOP_EGG_NEST, 3), {{2, "block_t_63_a.png"}}},
        BottomCase{"LastNestLayer",
                   makeBlock(BOTTOM_NORMAL, 0, TOP_EGG_NEST, 1),
                   {{2, "block_t_61_a.png"},
                    {2, "block_t_61_b.png"},
                    {2, "block_t_61_c_0.png", 0, 0, 0, 0, false}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A full turn of 360 degrees in 4 s is 90 degrees after the 1 s step. The dirt turns its second
// top sprite, while the source turns its overlay.
TEST_F(SpriteTables, DirtAndItsSourceTurnOnceEveryFourSeconds) {
    BlockObject* dirt = drawnBlock(40, makeBlock(BOTTOM_NORMAL, 0, TOP_DIRT, 1));
    BlockObject* source = drawnBlock(41, makeBlock(BOTTOM_DIRT_SOURCE));
    stepSeconds(1.0f);
    EXPECT_NEAR(dirt->getTopSprites()[1]->getRotation(), 90, 1e-2);
    EXPECT_NEAR(source->getOverlay()->getRotation(), 90, 1e-2);
}

// -- the door glows: plain scales, and the exit's glow fades out after growing

struct GlowCase {
    const char* name;
    int code;
    // Taken shortly before the growth ends at 0.8 s, so it tells a steady scale from an eased one
    // and the two doors from each other.
    float scaleAt075; // 0.75 s into the first pulse
    int opacityAt1;   // 1.0 s in
};

class DoorGlow : public SpriteTables, public ::testing::WithParamInterface<GlowCase> {};

// Samples one animation twice, so the two steps add up: scale at 0.75 s, then opacity at 1.0 s. At
// 0.75 s the growth is 0.9375 done, which gives 0.2 + 1.1 * 0.9375 = 1.231 for the entrance and
// 0.2 + 0.9 * 0.9375 = 1.044 for the exit.
TEST_P(DoorGlow, PulsesFromAFifthToItsFullSize) {
    drawnBlock(40, GetParam().code);
    engine::Node* glow = nullptr;
    for (engine::Node* child : m_layers[2]->getChildren()) {
        // The whole name has to match, which passes over the door's other, hidden sprite, whose
        // name ends in _0.png.
        if (child->getName() == "block_door_effect.png") {
            glow = child;
        }
    }
    ASSERT_NE(glow, nullptr);
    stepSeconds(0.75f);
    EXPECT_NEAR(glow->getScale(), GetParam().scaleAt075, 2e-3);
    stepSeconds(0.25f);
    // The exit has faded for 0.2 of its 0.4 s by now, leaving about 255 / 2; the tolerance of 2
    // absorbs rounding and frame steps. The entrance has no fade and stays at 255.
    EXPECT_NEAR(glow->getOpacity(), GetParam().opacityAt1, 2);
}

// In: 0.2 -> 1.3 over 0.8 s, repeated. Out: the same to 1.1, then a 0.4 s fade (half
// done at 1.0 s).
INSTANTIATE_TEST_SUITE_P(Doors, DoorGlow,
                         ::testing::Values(GlowCase{"In", makeBlock(BOTTOM_DOOR_IN, 1),
                                                    0.2f + 1.1f * 0.75f / 0.8f, 255},
                                           GlowCase{"Out", makeBlock(BOTTOM_DOOR_OUT, 1),
                                                    0.2f + 0.9f * 0.75f / 0.8f, 128}),
                         [](const auto& test) { return std::string(test.param.name); });

// -- pieces: every sprite of a type, where it sits and how it moves 0.25 s later

struct GemSprite {
    // The defaults describe a sprite that sits still, upright and at full size on the piece's
    // node, so a row spells out just what differs.
    std::string name;
    float x = 0, y = 0; // offset from the piece's node, 0.25 s after it was made
    float rotation = 0; // 0.25 s after it was made
    float scale = 1;    // 0.25 s after it was made
    bool visible = true;
};

struct GemCase {
    const char* name;
    int code;
    std::vector<GemSprite> sprites;
};

class GemPlacement : public SpriteTables, public ::testing::WithParamInterface<GemCase> {};

// Compares in the order of the gem's sprite list. The parent is checked as well, because the
// expected offsets are relative to the gem's node; cell 30 therefore plays no part in the numbers.
TEST_P(GemPlacement, SpritesSitAndMoveAsTheTypeSays) {
    GemObject* gem = madeGem(30, GetParam().code);
    stepSeconds(0.25f);
    const auto& sprites = gem->getSprites();
    const auto& expected = GetParam().sprites;
    ASSERT_EQ(sprites.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "sprite " << i << ": " << expected[i].name);
        engine::Node* sprite = sprites[i].get();
        EXPECT_EQ(sprite->getParent(), gem->getSprite());
        EXPECT_EQ(sprite->getName(), expected[i].name);
        EXPECT_NEAR(sprite->getPositionX(), expected[i].x, 1e-2);
        EXPECT_NEAR(sprite->getPositionY(), expected[i].y, 1e-2);
        EXPECT_NEAR(sprite->getRotation(), expected[i].rotation, 1e-2);
        EXPECT_NEAR(sprite->getScale(), expected[i].scale, 1e-3);
        EXPECT_EQ(sprite->isVisible(), expected[i].visible);
    }
}

// Pulses: 1 -> 1.1 over 0.3 s. Arrows: 7 units out over 0.5 s. Colour bomb: 90 degrees a
// second. Bee legs: 30 degrees over 0.5 s, the two the other way round.
constexpr float kPulse = 1 + 0.1f * 0.25f / 0.3f;
// Arrows start 35 units from the centre and have covered half of their 7 units after 0.25 s, so
// this is 38.5.
constexpr float kDrift = 35 + 7 * 0.5f;

// In the rows that draw a gem_sprite picture, the last digit of the code is the number in its
// name: 25 gives gem_sprite_5.png and 206 gives gem_sprite_6.png. The colour bomb's 22.5 is 90 *
// 0.25, and the bee's legs have turned 30 * 0.25 / 0.5 = 15 degrees in opposite directions.
// MagicMagic expects no sprites at all.
INSTANTIATE_TEST_SUITE_P(
    Types, GemPlacement,
    ::testing::Values(
        GemCase{"Plain", 4, {{"gem_sprite_4.png"}}},
        GemCase{"Time", 52, {{"gem_sprite_2.png"}, {"gem_5_2_a.png"}}},
        GemCase{"Column",
                12,
                {{"gem_line_2.png", 0, 0, 0, kPulse},
                 {"gem_sprite_2.png"},
                 {"arrow.png", 0, kDrift},
                 {"arrow.png", 0, -kDrift, 180}}},
        GemCase{"Row",
                25,
                {{"gem_line_5.png", 0, 0, 0, kPulse},
                 {"gem_sprite_5.png"},
                 {"arrow.png", -kDrift, 0, -90},
                 {"arrow.png", kDrift, 0, 90}}},
        GemCase{"Area", 36, {{"gem_area_6.png", 0, 0, 0, kPulse}, {"gem_sprite_6.png"}}},
        GemCase{"ColourBomb", 47, {{"gem_magic.png", 0, 0, 22.5f}}},
        GemCase{"Mystery", 63, {{"gem_6_3_a.png"}}},
        GemCase{"Bee",
                71,
                {{"gem_7_1_a.png"},
                 {"gem_7_b1.png"},
                 {"gem_7_b2.png"},
                 {"gem_7_1_c.png"},
                 {"gem_7_1_d1.png", -23, 5, 15},
                 {"gem_7_1_d2.png", 23, 5, -15},
                 {"gem_7_1_e_0.png", 0, 0, 0, 1, false}}},
        GemCase{"Egg", 85, {{"gem_8_5_a.png"}}},
        GemCase{"Chameleon", 91, {{"gem_6_1_a.png"}, {"gem_7_1_e_1.png"}}},
        GemCase{"Blocker",
                107,
                {{"gem_10_a.png"},
                 {"gem_10_b.png"},
                 {"gem_10_c.png"},
                 {"gem_10_d_0.png", 0, 0, 0, 1, false}}},
        GemCase{"Gold", 117, {{"gem_11_a.png"}}}, GemCase{"Plain20", 206, {{"gem_sprite_6.png"}}},
        GemCase{"MagicMagic", 187, {}},
        GemCase{"TimeBomb", 3073, {{"gem_300_3_a.png"}, {"gem_300_b_7.png", -11, -6}}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
