#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>

#include <array>
#include <cstdint>

namespace {

class FirstDeal : public BoardFixture {
protected:
    std::array<int, BOARD_CELLS> codes() const {
        std::array<int, BOARD_CELLS> out{};
        for (int i = 0; i < BOARD_CELLS; ++i) {
            out[i] = GameBase::getInstance()->gem(i)->getCode();
        }
        return out;
    }

    // A line of three of one colour on cells that allow matching.
    static bool hasLine(const std::array<int, BOARD_CELLS>& code) {
        GameBase* base = GameBase::getInstance();
        auto colour = [&](int i) {
            const int c = board::gemColor(code[i]);
            return code[i] > 0 && c != GEM_COLOR_NONE && base->block(i)->isMatchColor() ? c : -1;
        };
        for (int i = 0; i < BOARD_CELLS; ++i) {
            const int c = colour(i);
            if (c < 0) {
                continue;
            }
            if (board::colOf(i) <= 6 && colour(i + 1) == c && colour(i + 2) == c) {
                return true;
            }
            if (board::rowOf(i) <= 7 && colour(i + 9) == c && colour(i + 18) == c) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(FirstDeal, QueuesEveryCellRowByRow) {
    startLevel(901);
    ASSERT_EQ(m_logic->m_delayGemCreates.size(), 90u);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const DelayGemCreate* record = m_logic->m_delayGemCreates[i].get();
        EXPECT_EQ(record->pos, i);
        EXPECT_FLOAT_EQ(record->delay, 0.2f * board::rowOf(i));
        EXPECT_FLOAT_EQ(record->bombDelay, -1);
        EXPECT_GT(record->code, 0);
    }
    // Nothing shows before its row's turn.
    EXPECT_TRUE(GameBase::getInstance()->gem(0)->isEmpty());
    const float seconds = dealAll();
    EXPECT_NEAR(seconds, 1.8f, 0.02f);
    EXPECT_EQ(GameBase::getInstance()->gem(0)->getSprite()->getParent(),
              m_logic->getUI()->getGemLayer());
}

TEST_F(FirstDeal, StartingCodesFollowTheLevelFile) {
    startLevel(902);
    dealAll();
    GameBase* base = GameBase::getInstance();
    // Spawners and holes never get a piece, whatever the file says.
    for (int i : {0, 4, 8, 9, 17, 81, 89}) {
        EXPECT_TRUE(base->gem(i)->isEmpty()) << i;
    }
    EXPECT_TRUE(base->gem(20)->isEmpty());   // 999: starts empty
    EXPECT_EQ(base->gem(30)->getCode(), 12); // exact codes keep their cell
    EXPECT_EQ(base->gem(50)->getCode(), 3105);
    EXPECT_EQ(base->gem(60)->getCode(), 47);
    // A time bomb without a colour gets one and keeps its ten moves.
    EXPECT_TRUE(base->gem(51)->isTimeBomb());
    EXPECT_EQ(base->gem(51)->getTimeBombLife(), 10);
    EXPECT_GE(base->gem(51)->getColor(), 1);
    EXPECT_LE(base->gem(51)->getColor(), 4);
    // 30: one area gem of a colour in play, wherever the planner put it.
    int areas = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base->gem(i);
        if (gem->getType() == GEM_AREA) {
            ++areas;
            EXPECT_GE(gem->getColor(), 1);
            EXPECT_LE(gem->getColor(), 4);
        }
        EXPECT_FALSE(base->block(i)->IsNewWithGem()) << i; // markers are cleared
        if (!gem->isEmpty() && !gem->isTimeBomb() && gem->getColor() != GEM_COLOR_NONE) {
            EXPECT_LE(gem->getColor(), 4) << i;
        }
    }
    EXPECT_EQ(areas, 1);
    EXPECT_EQ(base->gem(10)->getColorCount(), 4);
}

TEST_F(FirstDeal, PiecesUnderTopsAreKeptOrLeftOut) {
    startLevel(903);
    dealAll();
    GameBase* base = GameBase::getInstance();
    EXPECT_TRUE(base->gem(44)->isEmpty());   // under a stone
    EXPECT_TRUE(base->gem(64)->isEmpty());   // dirt source
    EXPECT_TRUE(base->gem(65)->isEmpty());   // under dirt
    EXPECT_TRUE(base->gem(66)->isEmpty());   // under a nest
    EXPECT_TRUE(base->gem(4)->isEmpty());    // coil gun
    EXPECT_EQ(base->gem(43)->getCode(), 21); // exact piece under a lock
    EXPECT_EQ(base->gem(46)->getCode(), 3);  // a virus keeps its piece exactly
    EXPECT_FALSE(base->gem(42)->isEmpty());  // a locked random piece gets a colour
    EXPECT_FALSE(base->gem(45)->isEmpty());  // so does one under a cover
    EXPECT_FALSE(hasLine(codes()));
}

TEST_F(FirstDeal, BoostsAndTheLevelReachTheRulesEngine) {
    DataManager::getInstance()->coinToolSelected = {true, false, true};
    startLevel(901);
    EXPECT_FLOAT_EQ(GameBase::getInstance()->m_loseLeft[LOSE_STEP], 25);
    EXPECT_FLOAT_EQ(GameBase::getInstance()->m_loseLimit[LOSE_STEP], 20);
    EXPECT_FLOAT_EQ(m_logic->m_scoreMultiplier, 1.2f);
    ASSERT_NE(m_logic->getUI(), nullptr);
    EXPECT_EQ(m_logic->getUI()->getParent(), scene());
}

TEST_F(FirstDeal, PiecesForwardTheirBlastsToTheRulesEngine) {
    startLevel(901);
    dealAll();
    GemObject* gem = GameBase::getInstance()->gem(40);
    gem->DoSpecialBomb(BOMB_ROW, GEM_COLOR_2, 40, 0.5f);
    ASSERT_EQ(m_logic->m_specialBombs.size(), 1u);
    EXPECT_EQ(m_logic->m_specialBombs[0]->type, BOMB_ROW);
    EXPECT_EQ(m_logic->m_specialBombs[0]->color, GEM_COLOR_2);
    EXPECT_EQ(m_logic->m_specialBombs[0]->pos, 40);
    EXPECT_FLOAT_EQ(m_logic->m_specialBombs[0]->delay, 0.5f);

    // Once the rules engine is gone the pieces forget it.
    m_logic->release();
    m_logic = nullptr;
    gem->DoSpecialBomb(BOMB_ROW, GEM_COLOR_2, 40, 0.5f); // must not reach a freed engine
}

// With a fixed seed the same level deals the same board, every time.
TEST_F(FirstDeal, SameSeedSameBoard) {
    engine::seedRandom(20261223);
    startLevel(901);
    dealAll();
    const auto first = codes();
    m_logic->release();
    m_logic = nullptr;
    GameBase::clearInstance();

    engine::seedRandom(20261223);
    startLevel(901);
    dealAll();
    EXPECT_EQ(codes(), first);

    std::uint64_t hash = 14695981039346656037ull; // FNV-1a (64-bit offset basis) over the 90 codes
    for (int code : first) {
        hash = (hash ^ static_cast<std::uint64_t>(code)) * 1099511628211ull;
    }
    // Golden value: changes only on purpose, in a commit that changes the dealing rules.
    EXPECT_EQ(hash, 8258547905623130156ull) << "deal hash";
}

class ShippedDeal : public FirstDeal, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FirstDeal::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
    }
};

// Every shipped level deals a board without a line of three.
TEST_P(ShippedDeal, HasNoLineOfThree) {
    const int level = GetParam();
    engine::seedRandom(static_cast<std::uint32_t>(level));
    startLevel(level);
    dealAll();
    EXPECT_FALSE(hasLine(codes())) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedDeal, ::testing::Range(1, 201), [](const auto& testInfo) {
    return "Level" + std::to_string(testInfo.param);
});

} // namespace
