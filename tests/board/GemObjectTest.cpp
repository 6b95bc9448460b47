/*
 * Drives single pieces on real scene layers through creation, pictures, hits, handing on, timed
 * moves and jumps. A test gets an empty piece from the fixture, fills it by code, then steps the
 * scene's clock and inspects the nodes, flags and recorded blasts. A code is the type times ten
 * plus the colour, so 23 is type 2 in colour 3; time bombs also carry their remaining life in it.
 * Hits, moves and effects end after fixed times, so many checks sit just before and just after
 * such a moment.
 */
#include "game/board/GemObject.h"

#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameUtils.h"
#include "game/progress/DataManager.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Blast = std::tuple<SPECIAL_BOMB_TYPE, int, float>; // type, cell, delay

// Pieces on layers of the running scene, recording the blasts they forward.
class GemObjectTest : public BoardFixture {
protected:
    // The base set-up runs first because the layers are added to its scene. The fixed board origin
    // makes cell positions the same in each test, and the effect layer's higher order draws it
    // over the gems.
    void SetUp() override {
        BoardFixture::SetUp();
        DataManager::getInstance()->boardOrigin = engine::Vec2(60, 1000);
        m_gemLayer = engine::Layer::create();
        m_fxLayer = engine::Layer::create();
        scene()->addChild(m_gemLayer, 1);
        scene()->addChild(m_fxLayer, 2);
    }
    // The pieces are released before the base fixture tears down, as they were handed layers that
    // live in its scene.
    void TearDown() override {
        m_gems.clear();
        BoardFixture::TearDown();
    }

    // Makes an empty piece on the given cell, wired to both layers and to the blast recorder. The
    // fixture is registered as the handler's owner, which is the key for removing it later.
    GemObject* gem(int pos, int colours = 6) {
        auto piece = engine::make_ref<GemObject>();
        piece->setPos(pos);
        piece->setColorCount(colours);
        piece->setGemLayer(m_gemLayer, m_fxLayer);
        piece->AddDoSpecialBombEvent(
            this, [this](SPECIAL_BOMB_TYPE type, GEM_COLOR, int cell, float delay) {
                // The colour is left out of the record; the order of entries is the order in which
                // the piece forwarded its blasts.
                m_blasts.emplace_back(type, cell, delay);
            });
        // This reference keeps the piece alive after the local one goes, so the raw pointer
        // returned stays valid until TearDown.
        m_gems.push_back(piece);
        return piece.get();
    }

    // Gives the names in the order of the piece's sprite list, so tests can compare the whole
    // picture stack or pick one by index, such as 1 for a time bomb's number.
    std::vector<std::string> spriteNames(const GemObject* piece) const {
        std::vector<std::string> names;
        for (const auto& sprite : piece->getSprites()) {
            names.push_back(sprite->getName());
        }
        return names;
    }

    engine::Layer* m_gemLayer = nullptr;
    engine::Layer* m_fxLayer = nullptr;
    std::vector<engine::RefPtr<GemObject>> m_gems;
    std::vector<Blast> m_blasts;
};

// -- making pieces

TEST_F(GemObjectTest, NewGemPlacesANodeOnTheGemLayer) {
    GemObject* piece = gem(10);
    piece->newGem(23);
    ASSERT_NE(piece->getSprite(), nullptr);
    EXPECT_EQ(piece->getSprite()->getParent(), m_gemLayer);
    EXPECT_EQ(piece->getSprite()->getLocalZOrder(), 666);
    EXPECT_EQ(piece->getSprite()->getPosition(), GameUtils::GetBlockPos(10));
    EXPECT_FLOAT_EQ(piece->getSprite()->getScale(), AutoSceneSize::getInstance()->boardScale);
    // -1 stands for no pending detonation, which differs from 0, a countdown that has run out.
    EXPECT_FLOAT_EQ(piece->getPreBomb(), -1);
    // Only create() marks a piece as just created; filling it with newGem leaves it open to hits
    // at once.
    EXPECT_FALSE(piece->m_justCreated);

    // Code 0 empties the piece and also takes its node off the layer, so no orphaned picture stays
    // behind.
    piece->newGem(0);
    EXPECT_TRUE(piece->isEmpty());
    EXPECT_EQ(piece->getSprite(), nullptr);
    EXPECT_EQ(m_gemLayer->getChildrenCount(), 0u);
}

TEST_F(GemObjectTest, ColourBombOfARandomColourUsesTheLevelsColours) {
    std::vector<bool> seen(8, false);
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        engine::seedRandom(seed);
        // The piece is limited to four colours, so code 40, a colour bomb with colour digit 0,
        // must draw its colour from 1 to 4 and not from the usual six.
        GemObject* piece = gem(5, 4);
        piece->newGem(40);
        ASSERT_EQ(piece->getType(), GEM_MAGIC);
        ASSERT_GE(piece->getColor(), 1);
        ASSERT_LE(piece->getColor(), 4);
        seen[piece->getColor()] = true;
    }
    // The range checks alone would pass if one colour came up each time; this proves that all four
    // can be drawn.
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
}

// Unlike code 40, code 47 is kept as it is: its colour digit 7 reads as no colour and nothing is
// drawn at random.
TEST_F(GemObjectTest, CreateMakesTheColourlessColourBombOfFiveInARow) {
    GemObject* piece = gem(40);
    piece->create(47);
    EXPECT_EQ(piece->getCode(), 47);
    EXPECT_EQ(piece->getColor(), GEM_COLOR_NONE);
    EXPECT_TRUE(piece->isSpecialGem());
    EXPECT_TRUE(piece->m_justCreated);
    EXPECT_EQ(spriteNames(piece), std::vector<std::string>{"gem_magic.png"});
    // The special gem's glow on the effect layer fades out within a second.
    ASSERT_EQ(m_fxLayer->getChildrenCount(), 1u);
    EXPECT_EQ(m_fxLayer->getChildren()[0]->getName(), "gem_special_out.png");
    EXPECT_EQ(m_fxLayer->getChildren()[0]->getOpacity(), 128);
    stepSeconds(1.05f);
    EXPECT_EQ(m_fxLayer->getChildrenCount(), 0u);
}

// The piece grows from nothing to 1.15 times the board scale in 0.3 s, then settles to the board
// scale in another 0.3 s.
TEST_F(GemObjectTest, CreateScalesThePieceIn) {
    GemObject* piece = gem(40);
    piece->create(12);
    const float s = AutoSceneSize::getInstance()->boardScale;
    EXPECT_FLOAT_EQ(piece->getSprite()->getScale(), 0);
    stepSeconds(0.3f);
    EXPECT_NEAR(piece->getSprite()->getScale(), 1.15f * s, 1e-3);
    stepSeconds(0.3f);
    EXPECT_NEAR(piece->getSprite()->getScale(), s, 1e-3);
}

struct SpritesCase {
    int code;
    std::vector<std::string> names;
};

class GemSprites : public GemObjectTest, public ::testing::WithParamInterface<SpritesCase> {};

// Compares the full list in order, so a missing, extra or reordered picture fails.
TEST_P(GemSprites, FollowTheType) {
    GemObject* piece = gem(30);
    piece->newGem(GetParam().code);
    EXPECT_EQ(spriteNames(piece), GetParam().names);
}

// The colour digit picks the picture within a type: 54 is type 5 in colour 4 and stacks gem_5_4_a
// on the plain gem of colour 4. Code 193 looks just like plain 3, and 121 has no pictures at all.
// In 3105 the life of 10 picks the number picture and 5 the colour.
INSTANTIATE_TEST_SUITE_P(
    Types, GemSprites,
    ::testing::Values(
        SpritesCase{3, {"gem_sprite_3.png"}}, SpritesCase{193, {"gem_sprite_3.png"}},
        SpritesCase{54, {"gem_sprite_4.png", "gem_5_4_a.png"}},
        SpritesCase{12, {"gem_line_2.png", "gem_sprite_2.png", "arrow.png", "arrow.png"}},
        SpritesCase{22, {"gem_line_2.png", "gem_sprite_2.png", "arrow.png", "arrow.png"}},
        SpritesCase{35, {"gem_area_5.png", "gem_sprite_5.png"}}, SpritesCase{61, {"gem_6_1_a.png"}},
        SpritesCase{76,
                    {"gem_7_6_a.png", "gem_7_b1.png", "gem_7_b2.png", "gem_7_6_c.png",
                     "gem_7_6_d1.png", "gem_7_6_d2.png", "gem_7_6_e_0.png"}},
        SpritesCase{82, {"gem_8_2_a.png"}}, SpritesCase{94, {"gem_6_4_a.png", "gem_7_4_e_1.png"}},
        SpritesCase{107, {"gem_10_a.png", "gem_10_b.png", "gem_10_c.png", "gem_10_d_0.png"}},
        SpritesCase{117, {"gem_11_a.png"}}, SpritesCase{121, {}},
        SpritesCase{3105, {"gem_300_5_a.png", "gem_300_b_10.png"}}),
    [](const auto& testInfo) { return "Code" + std::to_string(testInfo.param.code); });

// -- destruction

TEST_F(GemObjectTest, AJustCreatedPieceCannotBeHitUntilTheNextFrame) {
    // A hit on a piece made in the same frame is refused, whether immediate or delayed, so the
    // blast that led to a new special gem cannot set it off at once.
    GemObject* piece = gem(20);
    piece->create(14);
    EXPECT_FALSE(piece->Bomb(0));
    EXPECT_EQ(piece->getCode(), 14);
    // The delayed hit is dropped, not stored for later: nothing is pending afterwards.
    piece->Bomb(0.4f);
    EXPECT_FALSE(piece->hasPreBomb());

    // One update clears the just-created mark, and from here the same calls take effect.
    piece->update(1.0f / 60);
    piece->Bomb(0.4f);
    EXPECT_FLOAT_EQ(piece->getPreBomb(), 0.4f);
    // An immediate hit does not wait for the pending 0.4 s; it empties the piece now and cancels
    // the countdown.
    EXPECT_TRUE(piece->Bomb(0));
    EXPECT_TRUE(piece->isEmpty());
    EXPECT_FALSE(piece->hasPreBomb());
    EXPECT_TRUE(piece->m_busy);
    // The emptied cell stays busy for half a second, and an update of exactly that length ends it.
    EXPECT_FLOAT_EQ(piece->m_busyTime, 0.5f);
    piece->update(0.5f);
    EXPECT_FALSE(piece->m_busy);
}

struct SurviveCase {
    int code;
    bool destroyed;
};

class GemSurvival : public GemObjectTest, public ::testing::WithParamInterface<SurviveCase> {};

TEST_P(GemSurvival, OnlyGoldAndEmptyCellsSurviveAHit) {
    GemObject* piece = gem(20);
    piece->newGem(GetParam().code);
    EXPECT_EQ(piece->Bomb(0), GetParam().destroyed);
    // An empty cell refuses the hit yet is still empty afterwards, so code 0 needs its own clause
    // here.
    EXPECT_EQ(piece->isEmpty(), GetParam().destroyed || GetParam().code == 0);
}

INSTANTIATE_TEST_SUITE_P(Types, GemSurvival,
                         ::testing::Values(SurviveCase{117, false}, SurviveCase{0, false},
                                           SurviveCase{107, true}, SurviveCase{1, true},
                                           SurviveCase{76, true}, SurviveCase{3102, true}),
                         [](const auto& testInfo) {
                             return "Code" + std::to_string(testInfo.param.code);
                         });

TEST_F(GemObjectTest, DestroyedPieceScalesOutAndBursts) {
    GemObject* piece = gem(20);
    piece->newGem(2);
    // The piece lets go of its node when it is destroyed; this reference keeps the node alive so
    // the shrink can be followed.
    engine::RefPtr<engine::Node> node(piece->getSprite());
    ASSERT_TRUE(piece->Bomb(0));
    EXPECT_EQ(piece->getSprite(), nullptr);
    EXPECT_EQ(node->getParent(), m_gemLayer); // still shrinking
    ASSERT_EQ(m_fxLayer->getChildrenCount(), 1u);
    EXPECT_EQ(m_fxLayer->getChildren()[0]->getName(), "normal_bomb_effect_0.png");
    // The shrink is over by now and the node is off the layer, while the burst, a separate node,
    // still has frames to play.
    stepSeconds(0.32f);
    EXPECT_EQ(node->getParent(), nullptr);
    stepSeconds(0.6f); // nine frames of 0.1 s
    EXPECT_EQ(m_fxLayer->getChildrenCount(), 0u);
}

TEST_F(GemObjectTest, BlockerBreaksAtOnce) {
    GemObject* piece = gem(20);
    piece->newGem(107);
    engine::RefPtr<engine::Node> node(piece->getSprite());
    ASSERT_TRUE(piece->Bomb(0));
    // No time has been stepped, so unlike a plain gem the blocker leaves the layer without
    // shrinking; only its burst remains.
    EXPECT_EQ(node->getParent(), nullptr);
    ASSERT_EQ(m_fxLayer->getChildrenCount(), 1u);
    EXPECT_EQ(m_fxLayer->getChildren()[0]->getName(), "block_bomb_effect_t_2_0.png");
}

TEST_F(GemObjectTest, BeeFliesOffToTheNearerSide) {
    GemObject* piece = gem(7); // column 7: right of the middle
    piece->newGem(73);
    engine::RefPtr<engine::Node> node(piece->getSprite());
    ASSERT_TRUE(piece->Bomb(0));
    // The flying node changes to the effect layer, so it passes over the other pieces on its way
    // out.
    EXPECT_EQ(node->getParent(), m_fxLayer);
    const float x = node->getPositionX();
    // The bee flies at 320 units a second to the edge at x = 720, so the time follows from where
    // it starts.
    const float seconds = (720 - x) / 320;
    stepSeconds(seconds * 0.5f);
    // One frame of 1/60 s covers about 5.3 units, so a tolerance of 6 allows for a single frame of
    // rounding.
    EXPECT_NEAR(node->getPositionX(), x + (720 - x) * 0.5f, 6);
    stepSeconds(seconds * 0.5f + 0.05f);
    EXPECT_EQ(node->getParent(), nullptr);
}

// The expected blasts are listed in forwarding order, each with its type, cell and delay; busy is
// how long the piece's cell stays occupied after the hit.
struct BlastCase {
    int code;
    int pos;
    std::vector<Blast> blasts;
    float busy;
};

class GemBlasts : public GemObjectTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(GemBlasts, ForwardTheirBlastsInOrder) {
    GemObject* piece = gem(GetParam().pos);
    piece->newGem(GetParam().code);
    ASSERT_TRUE(piece->Bomb(0));
    // Blasts are forwarded during the Bomb call itself, so no time needs to be stepped. Comparing
    // whole vectors checks number, order and delays together.
    EXPECT_EQ(m_blasts, GetParam().blasts);
    EXPECT_FLOAT_EQ(piece->m_busyTime, GetParam().busy);
}

// Code 131 clears three rows and three columns. From cell 40 the rows go through 31, 49 and 40 and
// start after 0.5 s, while the columns through 39, 41 and 40 start at once; each neighbour comes
// before the piece's own line. From cell 89, the last one, only 80 and 88 remain as neighbours.
// Plain gems and time bombs forward nothing.
INSTANTIATE_TEST_SUITE_P(
    Types, GemBlasts,
    ::testing::Values(
        BlastCase{11, 40, {{BOMB_COLUMN, 40, 0}}, 0.5f},
        BlastCase{21, 40, {{BOMB_ROW, 40, 0}}, 0.5f}, BlastCase{31, 40, {{BOMB_AREA, 40, 0}}, 0.5f},
        BlastCase{47, 40, {{BOMB_COLOR, 40, 0.5f}}, 1.0f},
        BlastCase{153, 40, {{BOMB_COLOR, 40, 0.5f}}, 1.0f},
        BlastCase{121, 40, {{BOMB_COLUMN, 40, 0}, {BOMB_ROW, 40, 0.5f}}, 0.5f},
        BlastCase{131,
                  40,
                  {{BOMB_ROW, 31, 0.5f},
                   {BOMB_ROW, 49, 0.5f},
                   {BOMB_ROW, 40, 0.5f},
                   {BOMB_COLUMN, 39, 0},
                   {BOMB_COLUMN, 41, 0},
                   {BOMB_COLUMN, 40, 0}},
                  0.5f},
        // In the top-left corner the rows above and the columns to the left do not exist.
        BlastCase{
            131,
            0,
            {{BOMB_ROW, 9, 0.5f}, {BOMB_ROW, 0, 0.5f}, {BOMB_COLUMN, 1, 0}, {BOMB_COLUMN, 0, 0}},
            0.5f},
        BlastCase{131,
                  89,
                  {{BOMB_ROW, 80, 0.5f},
                   {BOMB_ROW, 89, 0.5f},
                   {BOMB_COLUMN, 88, 0},
                   {BOMB_COLUMN, 89, 0}},
                  0.5f},
        BlastCase{141, 40, {{BOMB_BIG_AREA, 40, 0}}, 0.5f},
        BlastCase{162, 40, {{BOMB_COLOR_LINE, 40, 0}}, 1.0f},
        BlastCase{172, 40, {{BOMB_COLOR_AREA, 40, 0}}, 1.0f},
        BlastCase{187, 40, {{BOMB_ALL, 40, 0}}, 1.0f}, BlastCase{1, 40, {}, 0.5f},
        BlastCase{3102, 40, {}, 0.5f}),
    [](const auto& testInfo) {
        // The cell is part of the name because code 131 occurs three times, and gtest needs unique
        // names within a suite.
        return "Code" + std::to_string(testInfo.param.code) + "At" +
               std::to_string(testInfo.param.pos);
    });

// The countdown goes 0.05, 0.02, then stops at 0 instead of reaching -0.01. It must not run below
// zero, as negative values would blur with the -1 of a piece that has nothing pending.
TEST_F(GemObjectTest, PendingDetonationRunsDownToZero) {
    GemObject* piece = gem(3);
    piece->newGem(4);
    piece->Bomb(0.05f);
    piece->updatePreBomb(0.03f);
    EXPECT_NEAR(piece->getPreBomb(), 0.02f, 1e-6);
    piece->updatePreBomb(0.03f);
    EXPECT_FLOAT_EQ(piece->getPreBomb(), 0);
    piece->updatePreBomb(0.03f);
    EXPECT_FLOAT_EQ(piece->getPreBomb(), 0);
}

// -- contents passed between pieces

TEST_F(GemObjectTest, HandingOnKeepsAPendingDetonation) {
    GemObject* from = gem(10);
    GemObject* to = gem(19);
    from->newGem(25);
    from->update(0);
    from->Bomb(0.3f);
    engine::Node* node = from->getSprite();
    from->m_noBounce = true;

    from->toGemObject(to);
    EXPECT_EQ(to->getCode(), 25);
    EXPECT_FLOAT_EQ(to->getPreBomb(), 0.3f);
    // The very same node moves over; it is not rebuilt, so the picture carries on from where it
    // stands on the screen.
    EXPECT_EQ(to->getSprite(), node);
    EXPECT_TRUE(from->isEmpty());
    EXPECT_FALSE(from->hasPreBomb());
    EXPECT_EQ(from->getSprite(), nullptr);
    EXPECT_TRUE(from->m_noBounce); // flags stay with the objects
    EXPECT_FALSE(to->m_noBounce);
}

// Code, countdown and node all change sides, including the absence of a countdown: b ends with
// nothing pending because a had nothing.
TEST_F(GemObjectTest, ExchangeSwapsContents) {
    GemObject* a = gem(10);
    GemObject* b = gem(11);
    a->newGem(1);
    b->newGem(32);
    b->update(0);
    b->Bomb(0.2f);
    engine::Node* nodeA = a->getSprite();
    a->exChangeWithGemObject(b);
    EXPECT_EQ(a->getCode(), 32);
    EXPECT_EQ(b->getCode(), 1);
    EXPECT_FLOAT_EQ(a->getPreBomb(), 0.2f);
    EXPECT_FALSE(b->hasPreBomb());
    EXPECT_EQ(b->getSprite(), nodeA);
}

// -- moves land after their time

TEST_F(GemObjectTest, MoveLandsOnItsCell) {
    GemObject* from = gem(10);
    GemObject* to = gem(19);
    from->newGem(3);
    from->toGemObject(to);
    // Handing on leaves the node where it was drawn; Move then takes it to the piece's own cell,
    // here from 10 to 19.
    to->Move(0.06f);
    EXPECT_TRUE(to->m_moving);
    EXPECT_FALSE(to->m_needCheck);
    // Three frames make 0.05 s, short of the 0.06 s move; the fourth reaches about 0.067 s and
    // lands it. The request for a match check comes only on landing.
    step(3); // 0.05 s
    EXPECT_TRUE(to->m_moving);
    step(1);
    EXPECT_FALSE(to->m_moving);
    EXPECT_TRUE(to->m_needCheck);
    EXPECT_EQ(to->getSprite()->getPosition(), GameUtils::GetBlockPos(19));
}

TEST_F(GemObjectTest, GoAndBackReturnsAfterThreeTenths) {
    GemObject* piece = gem(10);
    piece->newGem(3);
    // The way out and the way back take 0.15 s each, so the first stop finds the node on cell 11.
    // Even this failed swap asks for a match check on its return.
    piece->MoveGoAndBack(11);
    stepSeconds(0.15f);
    EXPECT_NEAR(piece->getSprite()->getPositionX(), GameUtils::GetBlockPos(11).x, 1e-3);
    EXPECT_TRUE(piece->m_moving);
    stepSeconds(0.16f);
    EXPECT_FALSE(piece->m_moving);
    EXPECT_TRUE(piece->m_needCheck);
    EXPECT_EQ(piece->getSprite()->getPosition(), GameUtils::GetBlockPos(10));
}

TEST_F(GemObjectTest, DoorMoveEntersFromAboveTheExit) {
    GemObject* entrance = gem(38);
    GemObject* exit = gem(78);
    entrance->newGem(5);
    entrance->toGemObject(exit);
    // Hidden on purpose, to show that DoorMove makes the node visible again by itself.
    exit->getSprite()->setVisible(false);
    exit->DoorMove();
    EXPECT_TRUE(exit->getSprite()->isVisible());
    step(2); // past the first half step: the node jumped above the exit
    const float cell = AutoSceneSize::getInstance()->cellSize;
    EXPECT_GT(exit->getSprite()->getPositionY(), GameUtils::GetBlockPos(78).y);
    // The piece enters at most half a cell above the exit and drops from there, so it never
    // crosses the board between the two doors.
    EXPECT_LE(exit->getSprite()->getPositionY(), GameUtils::GetBlockPos(78).y + cell / 2);
    step(2);
    EXPECT_FALSE(exit->m_moving);
    EXPECT_EQ(exit->getSprite()->getPosition(), GameUtils::GetBlockPos(78));
}

// Without a node there is no action whose end could clear the moving flag, so the flag is never
// set. An old request for a match check is dropped as well, since the cell holds nothing to match.
TEST_F(GemObjectTest, APieceWithoutANodeDoesNotMove) {
    GemObject* piece = gem(10);
    piece->m_needCheck = true;
    piece->Move(0.06f);
    EXPECT_FALSE(piece->m_moving);
    EXPECT_FALSE(piece->m_needCheck);
    piece->m_needCheck = true;
    piece->DoorMove();
    EXPECT_FALSE(piece->m_moving);
    EXPECT_FALSE(piece->m_needCheck);
}

// -- kinds with their own behaviour

TEST_F(GemObjectTest, TimeBombCountsDownToZeroAndStops) {
    GemObject* piece = gem(40);
    // A time bomb's code is 3000 plus ten times its life plus its colour, so this one is 3013 and
    // the cut makes it 3003. A second cut leaves it there instead of reaching into the other
    // digits.
    piece->newGem(board::makeTimeBomb(1, 3));
    piece->cutTimeBomb();
    EXPECT_EQ(piece->getCode(), 3003);
    EXPECT_EQ(spriteNames(piece)[1], "gem_300_b_0.png");
    piece->cutTimeBomb();
    EXPECT_EQ(piece->getCode(), 3003);
    EXPECT_EQ(piece->getTimeBombLife(), 0);
}

TEST_F(GemObjectTest, TimeBombNumberSwellsAndThrobsNearTheEnd) {
    GemObject* piece = gem(40);
    piece->newGem(board::makeTimeBomb(6, 2));
    engine::Node* number = piece->getSprites()[1].get();
    // The number doubles in size within 0.1 s and is back to normal by 0.31 s, with no action left
    // running.
    piece->cutTimeBomb(); // 5 left: one swell
    stepSeconds(0.1f);
    EXPECT_NEAR(number->getScale(), 2, 1e-3);
    stepSeconds(0.21f);
    EXPECT_NEAR(number->getScale(), 1, 1e-3);
    EXPECT_EQ(number->getNumberOfRunningActions(), 0u);

    piece->setTimeBombLife(3); // 3 left: it keeps throbbing
    EXPECT_EQ(piece->getCode(), 3032);
    stepSeconds(5);
    // Exactly one action still runs after five seconds: the throb repeats, and it has not piled up
    // on another one.
    EXPECT_EQ(number->getNumberOfRunningActions(), 1u);
}

TEST_F(GemObjectTest, ChameleonChangesItsPictures) {
    GemObject* piece = gem(40);
    piece->newGem(92);
    piece->changeColor(5);
    EXPECT_EQ(piece->getCode(), 95);
    EXPECT_EQ(spriteNames(piece), (std::vector<std::string>{"gem_6_5_a.png", "gem_7_5_e_1.png"}));
    // Two children mean the pictures of colour 2 were removed, not just covered by those of colour
    // 5.
    EXPECT_EQ(piece->getSprite()->getChildrenCount(), 2u);
}

TEST_F(GemObjectTest, BeeAttackDestroysThePieceWhenItArrives) {
    GemObject* piece = gem(2);
    piece->newGem(4);
    piece->update(0);
    piece->PlayBee();
    EXPECT_TRUE(piece->m_beeTarget);
    // The hit is scheduled on the piece for the moment the bee lands, 1.6 s ahead; the checks at
    // 1.55 s and 1.65 s lie on either side of it.
    EXPECT_FLOAT_EQ(piece->getPreBomb(), 1.6f);
    ASSERT_NE(piece->getBeeNode(), nullptr);
    EXPECT_EQ(piece->getBeeNode()->getParent(), m_fxLayer);
    // Cell 2 is left of the middle: the bee starts half a screen further left.
    EXPECT_NEAR(piece->getBeeNode()->getPositionX(), GameUtils::GetBlockPos(2).x - 360, 1e-3);

    piece->PlayBee(); // a second bee is refused
    stepSeconds(1.55f);
    EXPECT_TRUE(piece->m_beeTarget);
    stepSeconds(0.1f);
    EXPECT_FALSE(piece->m_beeTarget);
    EXPECT_EQ(piece->getBeeNode(), nullptr);
}

TEST_F(GemObjectTest, GoldIsCollectedNotDestroyed) {
    GemObject* piece = gem(80);
    piece->newGem(117);
    // An ordinary hit leaves gold in place, so collecting it has its own call. The cell is then
    // busy for the same half second as after a destruction.
    piece->GoldOut();
    EXPECT_TRUE(piece->isEmpty());
    EXPECT_TRUE(piece->m_busy);
    EXPECT_FLOAT_EQ(piece->m_busyTime, 0.5f);
}

// -- jumps, tagged so the rules can find them

TEST_F(GemObjectTest, WinJumpRunsOnceAfterItsDelay) {
    GemObject* piece = gem(40);
    piece->newGem(1);
    piece->showGameWinAnim(0.4f);
    // The jump counts as running from the call on, even while its delay of 0.4 s is still passing.
    ASSERT_TRUE(piece->hasGameWinAnim());
    EXPECT_NE(piece->getSprite()->getActionByTag(51), nullptr);
    const float s = AutoSceneSize::getInstance()->boardScale;
    // At 0.15 s into the jump the node is 20 units up, narrowed to 0.8 and stretched to 1.2 of the
    // board scale.
    stepSeconds(0.4f + 0.15f);
    EXPECT_NEAR(piece->getSprite()->getScaleX(), 0.8f * s, 1e-3);
    EXPECT_NEAR(piece->getSprite()->getScaleY(), 1.2f * s, 1e-3);
    EXPECT_NEAR(piece->getSprite()->getPositionY(), GameUtils::GetBlockPos(40).y + 20, 1e-3);
    stepSeconds(1.05f); // 1.6 s: in the closing pause
    EXPECT_TRUE(piece->hasGameWinAnim());
    stepSeconds(0.1f);
    EXPECT_FALSE(piece->hasGameWinAnim());
    EXPECT_NEAR(piece->getSprite()->getPositionY(), GameUtils::GetBlockPos(40).y, 1e-3);
}

TEST_F(GemObjectTest, HintJumpsStopOnClear) {
    GemObject* piece = gem(40);
    piece->newGem(1);
    piece->showHelpAnim();
    EXPECT_NE(piece->getSprite()->getActionByTag(98), nullptr);
    EXPECT_NE(piece->getSprite()->getActionByTag(99), nullptr);
    // By now the node is off its cell, so clearing has to restore position and scale and not
    // merely stop the two tagged actions.
    stepSeconds(5.0f + 0.1f);
    EXPECT_GT(piece->getSprite()->getPositionY(), GameUtils::GetBlockPos(40).y);
    piece->clearHelpAnim();
    EXPECT_EQ(piece->getSprite()->getActionByTag(98), nullptr);
    EXPECT_EQ(piece->getSprite()->getActionByTag(99), nullptr);
    EXPECT_EQ(piece->getSprite()->getPosition(), GameUtils::GetBlockPos(40));
    EXPECT_FLOAT_EQ(piece->getSprite()->getScale(), AutoSceneSize::getInstance()->boardScale);
    // Two more frames show that no leftover action moves the node again.
    step(2);
    EXPECT_EQ(piece->getSprite()->getPosition(), GameUtils::GetBlockPos(40));
}

// Both jumps run as actions on the node, so an empty piece must take these calls without effect.
TEST_F(GemObjectTest, NoNodeNoJump) {
    GemObject* piece = gem(40);
    piece->showGameWinAnim(0);
    piece->showHelpAnim();
    EXPECT_FALSE(piece->hasGameWinAnim());
}

TEST_F(GemObjectTest, HandlerIsForgottenByItsOwner) {
    GemObject* piece = gem(40);
    piece->removeDoSpecialBombEvent(&m_blasts); // not the owner: kept
    piece->DoSpecialBomb(BOMB_ROW, GEM_COLOR_1, 40, 0);
    piece->removeDoSpecialBombEvent(this);
    piece->DoSpecialBomb(BOMB_ROW, GEM_COLOR_1, 40, 0);
    // Only the first blast arrives, the one sent while the handler was still registered.
    EXPECT_EQ(m_blasts.size(), 1u);
}

} // namespace
