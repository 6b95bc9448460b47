// Special blasts on a board: the cells each pattern and each swap combination reaches, chains
// one link per frame, the colour-bomb combinations' timings, pending detonations and their
// bound.

#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/board/BlastRules.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/GameUtils.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

using Cells = std::set<int>;

Cells rowCells(int row) {
    Cells cells;
    for (int col = 0; col < BOARD_COLS; ++col) {
        cells.insert(cell(row, col));
    }
    return cells;
}

Cells colCells(int col) {
    Cells cells;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        cells.insert(cell(row, col));
    }
    return cells;
}

// Cells within Manhattan distance `reach` of `centre`, the centre included.
Cells within(int centre, int reach) {
    Cells cells;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int d = std::abs(board::rowOf(i) - board::rowOf(centre)) +
                      std::abs(board::colOf(i) - board::colOf(centre));
        if (d <= reach) {
            cells.insert(i);
        }
    }
    return cells;
}

Cells unite(std::initializer_list<Cells> parts) {
    Cells all;
    for (const Cells& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// Rows r - 1 .. r + 1 and columns c - 1 .. c + 1 of a cell, clipped to the board.
Cells threeByThreeLines(int centre) {
    Cells all;
    for (int d = -1; d <= 1; ++d) {
        const int row = board::rowOf(centre) + d;
        const int col = board::colOf(centre) + d;
        if (row >= 0 && row < BOARD_ROWS) {
            all = unite({all, rowCells(row)});
        }
        if (col >= 0 && col < BOARD_COLS) {
            all = unite({all, colCells(col)});
        }
    }
    return all;
}

// The cells of colour 2 on the blast boards, in index order.
const std::vector<int> kColourTwo = {cell(1, 1), cell(4, 8), cell(7, 7)};

class BlastBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        startOpenBoard();
    }

    // A board where nothing falls and no line stands: every edge of every cell has a rope, the
    // pieces alternate between colours 1 and 3, and the cells of kColourTwo hold colour 2. The
    // level is paused, so that a board without moves is not shuffled; blasts go on.
    void freezeBoard() {
        for (int i = 0; i < BOARD_CELLS; ++i) {
            m_base->block(i)->setCode(rules_test::kFrozenBlock);
            setGem(i, rules_test::checkerColour(i, 1, 3));
        }
        for (int i : kColourTwo) {
            setGem(i, 2);
        }
        m_logic->m_state = STATE_PAUSED;
    }

    // Destroys the piece on `at` as a match would and watches what follows.
    void blastAndWatch(int at) {
        watch([&] { m_logic->Bomb(at, -1, false); });
    }

    // Runs `start`, then steps frames until every blast, pending detonation and delayed
    // creation is over. Records each cell emptied, with the code it held last and the time it
    // went (seconds after the first frame began).
    void watch(const std::function<void()>& start) {
        std::array<int, BOARD_CELLS> before = codes();
        start();
        float elapsed = 0;
        auto record = [&] {
            const std::array<int, BOARD_CELLS> now = codes();
            for (int i = 0; i < BOARD_CELLS; ++i) {
                if (before[i] != 0 && now[i] == 0) {
                    m_destroyed[i] = before[i];
                    m_destroyedAt[i] = elapsed;
                }
            }
            before = now;
        };
        record();
        for (int frames = 0; frames < 600; ++frames) {
            frame();
            record();
            elapsed += testing_support::FRAME_DT;
            if (m_logic->m_specialBombs.empty() && m_logic->isInCustomTime()) {
                return;
            }
        }
        ADD_FAILURE() << "the blasts never ended";
    }

    Cells destroyedCells() const {
        Cells cells;
        for (const auto& [i, code] : m_destroyed) {
            cells.insert(i);
        }
        return cells;
    }

    // Cells emptied since the last call.
    Cells emptiedSince(std::array<int, BOARD_CELLS>& before) const {
        Cells cells;
        const std::array<int, BOARD_CELLS> now = codes();
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (before[i] != 0 && now[i] == 0) {
                cells.insert(i);
            }
        }
        before = now;
        return cells;
    }

    std::map<int, int> m_destroyed;     // cell -> code it held when it went
    std::map<int, float> m_destroyedAt; // cell -> seconds after the blast began
};

// -- what each pattern reaches

struct PatternCase {
    const char* name;
    int code; // the special (or the piece a swap made of the pair) on `at`
    int at;
    // The cells the blast and everything it sets off empty, given the codes they held last.
    std::function<Cells(const std::map<int, int>& destroyed)> reached;
};

class BlastPatternTest : public BlastBoardTest,
                         public ::testing::WithParamInterface<PatternCase> {};

TEST_P(BlastPatternTest, ReachesExactlyItsCells) {
    const PatternCase& c = GetParam();
    freezeBoard();
    setGem(c.at, c.code);
    blastAndWatch(c.at);
    EXPECT_EQ(destroyedCells(), c.reached(m_destroyed));
}

// The line of a line gem the colour bomb + line gem combination made of a target.
Cells lineOf(int at, int code) {
    return board::gemType(code) == GEM_LINE_ROW ? rowCells(board::rowOf(at))
                                                : colCells(board::colOf(at));
}

Cells colourTwoAnd(int at) {
    Cells cells(kColourTwo.begin(), kColourTwo.end());
    cells.insert(at);
    return cells;
}

const int kCentre = cell(4, 4);

INSTANTIATE_TEST_SUITE_P(
    Patterns, BlastPatternTest,
    ::testing::Values(
        PatternCase{"Column", 11, kCentre, [](auto&) { return colCells(4); }},
        PatternCase{"Row", 21, kCentre, [](auto&) { return rowCells(4); }},
        PatternCase{"Area", 31, kCentre, [](auto&) { return within(kCentre, 2); }},
        PatternCase{"AreaInACorner", 31, cell(0, 0), [](auto&) { return within(cell(0, 0), 2); }},
        PatternCase{"ColourBomb", 42, kCentre, [](auto&) { return colourTwoAnd(kCentre); }},
        // Swap combinations: the code the selected piece takes before it goes off.
        PatternCase{"LineAndLine", 121, kCentre,
                    [](auto&) {
                        return unite({rowCells(4), colCells(4)});
                    }},
        PatternCase{"LineAndArea", 131, kCentre, [](auto&) { return threeByThreeLines(kCentre); }},
        PatternCase{"LineAndAreaOnRowOne", 131, cell(1, 4),
                    [](auto&) {
                        return unite({rowCells(0), rowCells(1), rowCells(2), colCells(3),
                                      colCells(4), colCells(5)});
                    }},
        PatternCase{"LineAndAreaOnRowEight", 131, cell(8, 4),
                    [](auto&) {
                        return unite({rowCells(7), rowCells(8), rowCells(9), colCells(3),
                                      colCells(4), colCells(5)});
                    }},
        PatternCase{"LineAndAreaOnColumnOne", 131, cell(4, 1),
                    [](auto&) {
                        return unite({rowCells(3), rowCells(4), rowCells(5), colCells(0),
                                      colCells(1), colCells(2)});
                    }},
        PatternCase{"LineAndAreaOnColumnSeven", 131, cell(4, 7),
                    [](auto&) {
                        return unite({rowCells(3), rowCells(4), rowCells(5), colCells(6),
                                      colCells(7), colCells(8)});
                    }},
        PatternCase{"AreaAndArea", 141, kCentre, [](auto&) { return within(kCentre, 3); }},
        PatternCase{"ColourBombAndPlain", 152, kCentre,
                    [](auto&) { return colourTwoAnd(kCentre); }},
        PatternCase{"ColourBombAndLine", 162, kCentre,
                    [](const std::map<int, int>& destroyed) {
                        Cells cells = colourTwoAnd(kCentre);
                        for (int target : kColourTwo) {
                            cells = unite({cells, lineOf(target, destroyed.at(target))});
                        }
                        return cells;
                    }},
        PatternCase{"ColourBombAndArea", 172, kCentre,
                    [](auto&) {
                        Cells cells{kCentre};
                        for (int target : kColourTwo) {
                            cells = unite({cells, within(target, 2)});
                        }
                        return cells;
                    }},
        PatternCase{"ColourBombAndColourBomb", 181, kCentre,
                    [](auto&) { return within(kCentre, BOARD_ROWS + BOARD_COLS); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- every row of the swap-combination table, swapped on the board

struct SwapBlastCase {
    const char* name;
    int a; // the selected piece, on the centre
    int b; // its neighbour to the right
    std::function<Cells(const std::map<int, int>& destroyed)> reached;
};

class SwapBlastTest : public BlastBoardTest, public ::testing::WithParamInterface<SwapBlastCase> {};

TEST_P(SwapBlastTest, ThePairGoesOffInPlace) {
    const SwapBlastCase& c = GetParam();
    freezeBoard();
    // The two cells keep their ropes but for the edge between them.
    m_base->block(kCentre)->setCode(board::makeBlock(BOTTOM_ROPE, ROPE_UP | ROPE_DOWN | ROPE_LEFT));
    m_base->block(kCentre + 1)
        ->setCode(board::makeBlock(BOTTOM_ROPE, ROPE_UP | ROPE_DOWN | ROPE_RIGHT));
    setGem(kCentre, c.a);
    setGem(kCentre + 1, c.b);
    watch([&] { m_logic->exChangeGems(kCentre, kCentre + 1); });
    EXPECT_EQ(destroyedCells(), c.reached(m_destroyed));
}

const int kRight = kCentre + 1;

// What a colour bomb + line gem reaches: the bomb's cell and the lines of every piece of
// colour 2 (the swapped line gem among them).
Cells colourTwoLines(int bomb, const std::map<int, int>& destroyed) {
    Cells cells{bomb};
    for (int target : {kColourTwo[0], kCentre, kRight, kColourTwo[1], kColourTwo[2]}) {
        if (target != bomb && destroyed.count(target)) {
            cells = unite({cells, lineOf(target, destroyed.at(target))});
        }
    }
    return cells;
}

Cells colourTwoAreas(int bomb) {
    Cells cells{bomb};
    for (int target : {kColourTwo[0], kCentre, kRight, kColourTwo[1], kColourTwo[2]}) {
        if (target != bomb) {
            cells = unite({cells, within(target, 2)});
        }
    }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SwapBlastTest,
    ::testing::Values(
        SwapBlastCase{"LineWithLine", 12, 21,
                      [](auto&) {
                          return unite({rowCells(4), colCells(4)});
                      }},
        SwapBlastCase{"LineWithArea", 12, 31, [](auto&) { return threeByThreeLines(kCentre); }},
        SwapBlastCase{"AreaWithLine", 31, 12, [](auto&) { return threeByThreeLines(kCentre); }},
        SwapBlastCase{"AreaWithArea", 31, 33, [](auto&) { return within(kCentre, 3); }},
        SwapBlastCase{"ColourBombWithLine", 47, 22,
                      [](auto& destroyed) { return colourTwoLines(kCentre, destroyed); }},
        SwapBlastCase{"ColourBombWithArea", 47, 32, [](auto&) { return colourTwoAreas(kCentre); }},
        SwapBlastCase{"ColourBombWithColourBomb", 47, 47,
                      [](auto&) { return within(kCentre, BOARD_ROWS + BOARD_COLS); }},
        SwapBlastCase{"ColourBombWithPlain", 47, 2,
                      [](auto&) {
                          Cells cells = colourTwoAnd(kCentre);
                          cells.insert(kRight);
                          return cells;
                      }},
        SwapBlastCase{"LineWithColourBomb", 22, 47,
                      [](auto& destroyed) { return colourTwoLines(kRight, destroyed); }},
        SwapBlastCase{"AreaWithColourBomb", 32, 47, [](auto&) { return colourTwoAreas(kRight); }},
        SwapBlastCase{"PlainWithColourBomb", 2, 47,
                      [](auto&) {
                          Cells cells = colourTwoAnd(kCentre);
                          cells.insert(kRight);
                          return cells;
                      }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(BlastRules, PatternsStayOnTheBoardWithoutWrapping) {
    // The left edge: nothing of row 0's right end for an area one row down.
    EXPECT_EQ(BlastRules::patternCells(BOMB_AREA, cell(1, 0)),
              (std::vector<int>{cell(0, 0), cell(0, 1), cell(1, 1), cell(1, 2), cell(2, 0),
                                cell(2, 1), cell(3, 0)}));
    EXPECT_EQ(BlastRules::patternCells(BOMB_BIG_AREA, cell(9, 8)).size(), 9u);
    EXPECT_TRUE(BlastRules::patternCells(BOMB_ROW, -1).empty());
    EXPECT_TRUE(BlastRules::patternCells(BOMB_COLOR, cell(4, 4)).empty());
}

TEST_F(BlastBoardTest, SparkFliesPointTwelveSecondsPerHundredUnitsAtMostHalfASecond) {
    GameUI* hud = m_logic->getUI();
    const float cellSize = GameUtils::GetBlockPos(1).x - GameUtils::GetBlockPos(0).x;
    EXPECT_FLOAT_EQ(hud->magicFlyAnim(0, 1), 0.12f * cellSize / 100);
    EXPECT_FLOAT_EQ(hud->magicFlyAnim(cell(0, 0), cell(9, 8)), 0.5f);
}

// The HUD with the game's built art, so that its blast batch exists.
class BlastArtTest : public BlastBoardTest {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
        startOpenBoard();
    }
};

// A line blast draws its beam along its row; a colour blast draws no beam but flies a spark to
// each target.
TEST_F(BlastArtTest, BlastsAreDrawnOverTheBoard) {
    freezeBoard();
    GameUI* hud = m_logic->getUI();
    ASSERT_NE(hud->getBombEffectBatch(), nullptr);
    const std::size_t sparks = hud->getBoardLayer(3)->getChildrenCount();
    m_logic->DoSpecialBomb(BOMB_ROW, GEM_COLOR_1, kCentre);
    ASSERT_EQ(hud->getBombEffectBatch()->getChildrenCount(), 1u);
    const engine::Node* beam = hud->getBombEffectBatch()->getChildren().front();
    EXPECT_EQ(beam->getName(), "gem_special_h_0.png");
    EXPECT_FLOAT_EQ(beam->getPosition().y, GameUtils::GetBlockPos(kCentre).y);
    m_logic->DoSpecialBomb(BOMB_COLOR, GEM_COLOR_2, kCentre);
    EXPECT_EQ(hud->getBombEffectBatch()->getChildrenCount(), 1u);
    EXPECT_EQ(hud->getBoardLayer(3)->getChildrenCount(), sparks + kColourTwo.size());
}

// -- chains and timings

TEST_F(BlastBoardTest, ChainAdvancesOneLinkPerFrame) {
    freezeBoard();
    setGem(kCentre, 21);    // row 4
    setGem(cell(4, 6), 13); // column 6, set off by the row
    setGem(cell(1, 6), 23); // row 1, set off by the column
    std::array<int, BOARD_CELLS> before = codes();
    m_logic->Bomb(kCentre, -1, false);
    emptiedSince(before);

    frame();
    Cells row4 = rowCells(4);
    row4.erase(kCentre);
    EXPECT_EQ(emptiedSince(before), row4);
    frame();
    Cells column6 = colCells(6);
    column6.erase(cell(4, 6));
    EXPECT_EQ(emptiedSince(before), column6);
    frame();
    Cells row1 = rowCells(1);
    row1.erase(cell(1, 6));
    EXPECT_EQ(emptiedSince(before), row1);
    frame();
    EXPECT_TRUE(emptiedSince(before).empty());
}

TEST_F(BlastBoardTest, ColourBombAndLineGemGoOffTwoSecondsOnATenthApartInIndexOrder) {
    freezeBoard();
    setGem(kCentre, 162);
    blastAndWatch(kCentre);
    for (std::size_t k = 0; k < kColourTwo.size(); ++k) {
        const int target = kColourTwo[k];
        const int type = board::gemType(m_destroyed.at(target));
        EXPECT_TRUE(type == GEM_LINE_ROW || type == GEM_LINE_COLUMN) << target;
        EXPECT_EQ(board::gemColor(m_destroyed.at(target)), 2);
        EXPECT_NEAR(m_destroyedAt.at(target), 2.0f + 0.1f * static_cast<float>(k),
                    2 * testing_support::FRAME_DT)
            << target;
    }
}

TEST_F(BlastBoardTest, ColourBombGivesSpecialGemsOfItsColourHalfASecondMore) {
    freezeBoard();
    setGem(cell(4, 8), 12); // a column gem of colour 2
    m_logic->DoSpecialBomb(BOMB_COLOR, GEM_COLOR_2, kCentre);
    const float plain = m_logic->getUI()->magicFlyAnim(kCentre, cell(1, 1));
    const float special = m_logic->getUI()->magicFlyAnim(kCentre, cell(4, 8));
    EXPECT_FLOAT_EQ(m_base->gem(cell(1, 1))->getPreBomb(), plain);
    EXPECT_FLOAT_EQ(m_base->gem(cell(4, 8))->getPreBomb(), special + 0.5f);
    EXPECT_FALSE(m_base->gem(cell(0, 0))->hasPreBomb()); // colour 1
}

TEST_F(BlastBoardTest, ColourlessColourBombClearsOneColourInPlay) {
    freezeBoard();
    setGem(kCentre, 47);
    blastAndWatch(kCentre);
    std::set<int> colours;
    for (const auto& [i, code] : m_destroyed) {
        if (i != kCentre) {
            colours.insert(board::gemColor(code));
        }
    }
    ASSERT_EQ(colours.size(), 1u);
    // No piece of that colour is left.
    const int colour = *colours.begin();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        EXPECT_NE(board::gemColor(code(i)), colour) << i;
    }
}

TEST_F(BlastBoardTest, PendingDetonationTravelsWithAFallingPieceAndGoesOffWhereItLands) {
    setGems({});
    m_logic->m_state = STATE_PAUSED; // an empty board must not be shuffled
    setGem(cell(2, 4), 3);
    frame(); // the piece leaves for row 3
    ASSERT_EQ(code(cell(3, 4)), 3);
    ASSERT_TRUE(m_base->gem(cell(3, 4))->m_moving);
    m_logic->Bomb(cell(3, 4), 0, true);

    int lastRow = -1;
    for (int frames = 0; frames < 120; ++frames) {
        int row = -1;
        for (int r = 0; r < BOARD_ROWS; ++r) {
            row = code(cell(r, 4)) == 3 ? r : row;
        }
        if (row < 0) {
            break;
        }
        lastRow = row;
        frame();
    }
    EXPECT_EQ(lastRow, BOARD_ROWS - 1);
    EXPECT_EQ(code(cell(9, 4)), 0);
    EXPECT_EQ(m_logic->m_score, 10);
}

// A falling piece with a pending detonation lands in a locked cell: the lock takes the hit, and
// the piece keeps no detonation that would go off again once the lock is gone.
TEST_F(BlastBoardTest, DetonationThatALockTakesIsSpent) {
    setGems({});
    m_logic->m_state = STATE_PAUSED; // an empty board must not be shuffled
    setBlocks({"", "", "", "", "", "", "", "", "", "....L"});
    setGem(cell(7, 4), 3);
    frame();
    ASSERT_TRUE(m_base->gem(cell(8, 4))->m_moving);
    m_logic->Bomb(cell(8, 4), 0, true);
    settle();
    EXPECT_EQ(m_base->block(cell(9, 4))->getTopType(), TOP_NONE);
    EXPECT_EQ(code(cell(9, 4)), 3);
    EXPECT_FALSE(m_base->gem(cell(9, 4))->hasPreBomb());
}

struct SurvivorCase {
    const char* name;
    int code; // the special set off on the centre
};

class GoldAndBlockerTest : public BlastBoardTest,
                           public ::testing::WithParamInterface<SurvivorCase> {};

TEST_P(GoldAndBlockerTest, GoldSurvivesTheBlastAndABlockerBreaks) {
    freezeBoard();
    setGem(cell(4, 6), 117);
    setGem(cell(4, 8), 107);
    setGem(kCentre, GetParam().code);
    blastAndWatch(kCentre);
    EXPECT_EQ(code(cell(4, 6)), 117);
    EXPECT_EQ(m_destroyed.count(cell(4, 8)), 1u);
}

INSTANTIATE_TEST_SUITE_P(Blasts, GoldAndBlockerTest,
                         ::testing::Values(SurvivorCase{"Row", 21},
                                           SurvivorCase{"ColourBombAndColourBomb", 181}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BlastBoardTest, ClearAllSpecialBombSetsOffEveryLineAreaAndColourBomb) {
    freezeBoard();
    EXPECT_FALSE(m_logic->ClearAllSpecialBomb());
    const std::vector<int> specials = {cell(1, 0), cell(2, 0), cell(3, 0), cell(5, 0)};
    setGem(specials[0], 11);
    setGem(specials[1], 21);
    setGem(specials[2], 31);
    setGem(specials[3], 47);
    setGem(cell(6, 0), 51); // a time gem
    setGem(cell(7, 0), 71); // a bee
    EXPECT_TRUE(m_logic->ClearAllSpecialBomb());
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const bool special = std::find(specials.begin(), specials.end(), i) != specials.end();
        EXPECT_EQ(m_base->gem(i)->getPreBomb(), special ? 0.0f : -1.0f) << i;
    }
}

TEST_F(BlastBoardTest, AChainThatNeverEndsIsCutAndLosesTheLevel) {
    freezeBoard();
    m_logic->m_state = STATE_PLAYING;
    // A piece that waits to go off but never comes to rest.
    m_logic->Bomb(kCentre, 0, false);
    m_base->gem(kCentre)->m_moving = true;
    for (int s = 0; s < static_cast<int>(BlastRules::kMaxChainSeconds); ++s) {
        m_logic->updatePreBomb(1.0f);
    }
    EXPECT_TRUE(m_base->gem(kCentre)->hasPreBomb());
    EXPECT_EQ(m_logic->m_state, STATE_PLAYING);
    m_logic->updatePreBomb(1.0f);
    EXPECT_FALSE(m_base->gem(kCentre)->hasPreBomb());
    EXPECT_EQ(m_logic->m_state, STATE_LOST);
    EXPECT_TRUE(logContains("[Board] blast chain cut"));
}

} // namespace
