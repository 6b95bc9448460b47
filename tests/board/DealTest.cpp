#include "engine/base/Random.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/LevelFile.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardText.h"
#include "tests/board/PlanBoards.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using rules_test::cell;

namespace {

std::uint64_t hashCodes(const std::array<int, BOARD_CELLS>& codes) {
    // FNV-1a over the codes as 32-bit little-endian words.
    std::uint64_t hash = 14695981039346656037ull;
    for (int code : codes) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (static_cast<std::uint32_t>(code) >> (8 * byte)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

bool isLevelFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return parseLevelFile(text.str(), StageInfo{}).ok;
}

class DealTest : public BoardFixture {
protected:
    // Forgets the level in play, so that another can start in the same test.
    void restart(std::uint32_t seed) {
        if (m_logic) {
            m_logic->release();
            m_logic = nullptr;
        }
        GameBase::clearInstance();
        engine::seedRandom(seed);
    }

    // The codes of the first deal, as the dealing list will show them.
    std::array<int, BOARD_CELLS> firstDeal() const {
        std::array<int, BOARD_CELLS> dealt{};
        for (const auto& record : m_logic->m_delayGemCreates) {
            dealt[record->pos] = record->code;
        }
        return dealt;
    }
};

// -- first deal

TEST_F(DealTest, FixedSeedDealsTheSameBoardEveryTime) {
    startLevel("rules_golden.json");
    const auto first = firstDeal();
    // Changes only on purpose, with the rules of planning or dealing.
    EXPECT_EQ(hashCodes(first), 0xf14cb1e3b5e45cb3ull) << "codes of the golden deal changed";

    restart(1234);
    startLevel("rules_golden.json");
    EXPECT_EQ(firstDeal(), first);

    // The deal appears row by row from the top, 0.2 s apart.
    for (const auto& record : m_logic->m_delayGemCreates) {
        EXPECT_FLOAT_EQ(record->delay, board::rowOf(record->pos) * 0.2f);
        EXPECT_FLOAT_EQ(record->bombDelay, -1);
    }
}

TEST_F(DealTest, GoldenDealKeepsWhatTheLevelFixes) {
    startLevel("rules_golden.json");
    const auto dealt = firstDeal();
    EXPECT_EQ(dealt[cell(4, 7)], 12) << "an exactly given column gem";
    EXPECT_EQ(dealt[cell(7, 1)], 3103) << "a time bomb";
    EXPECT_EQ(dealt[cell(9, 4)], 0) << "999: starts empty";
    EXPECT_EQ(dealt[cell(3, 4)] / 10, GEM_LINE_ROW) << "the row gem under the lock";
    for (int col = 0; col < BOARD_COLS; ++col) {
        EXPECT_EQ(dealt[col], 0) << "spawners and holes start empty";
    }
    int areaGems = 0;
    for (int code : dealt) {
        areaGems += code / 10 == GEM_AREA ? 1 : 0;
    }
    EXPECT_EQ(areaGems, 1) << "the loose area gem is re-placed, not lost or copied";
}

// A level whose planning cannot succeed: two colours, and a loose column gem (colour drawn
// when the level starts) with colour 1 twice to its left and colour 2 twice above. The gem
// makes a line on its own cell whatever its colour, so it is re-placed elsewhere, and its cell
// can take no colour; every attempt fails and the first deal uses the last plan. The gem is
// still dealt once, and its old cell shows a plain gem.
TEST_F(DealTest, FailedFirstDealShowsALooseSpecialOnlyOnce) {
    std::ifstream file(std::string(kLevelDir) + "rules_open.json");
    std::stringstream read;
    read << file.rdbuf();
    std::string text = read.str();
    const std::string colours = "\"MaxColorCount\": 6";
    ASSERT_NE(text.find(colours), std::string::npos);
    text.replace(text.find(colours), colours.size(), "\"MaxColorCount\": 2");
    std::array<int, BOARD_CELLS> gems{};
    gems[cell(5, 0)] = gems[cell(5, 1)] = 1;
    gems[cell(3, 2)] = gems[cell(4, 2)] = 2;
    gems[cell(5, 2)] = GEM_LINE_COLUMN * 10;
    std::string list = "\"Gems\": [";
    for (int i = 0; i < BOARD_CELLS; ++i) {
        list += (i > 0 ? ", " : "") + std::to_string(gems[i]);
    }
    const std::size_t from = text.find("\"Gems\": [");
    ASSERT_NE(from, std::string::npos);
    text.replace(from, text.find(']', from) + 1 - from, list + "]");

    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        restart(seed);
        startLevelText(text, "hemmed column gem");
        const auto dealt = firstDeal();
        int columnGems = 0;
        for (int code : dealt) {
            columnGems += board::gemType(code) == GEM_LINE_COLUMN ? 1 : 0;
        }
        EXPECT_EQ(columnGems, 1) << "seed " << seed;
        const int left = dealt[cell(5, 2)];
        EXPECT_TRUE(board::isPlainType(board::gemType(left))) << "seed " << seed;
        EXPECT_GE(board::gemColor(left), 1) << "seed " << seed;
        EXPECT_LE(board::gemColor(left), 2) << "seed " << seed;
    }
}

// Every shipped level and every fixture level: the first deal has no line of three, and it
// offers a move exactly when the planner's move test says so.
TEST_F(DealTest, EveryLevelDealsNoLineAndAMoveWhenItSaysSo) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (int level = 1; level <= 200; ++level) {
        files.push_back(M3_SOURCE_ASSET_DIR "/maps/m" + std::to_string(level) + ".json");
    }
    for (const std::string& dir : {std::string(kLevelDir), std::string(kLevelDir) + "maps/"}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".json") {
                files.push_back(entry.path().string());
            }
        }
    }
    int withMoves = 0;
    for (const std::string& file : files) {
        if (!isLevelFile(file)) {
            continue; // the loader's own fixtures of refused files
        }
        restart(static_cast<std::uint32_t>(files.size() + withMoves));
        startLevelFile(file);
        dealAll();
        const PlanBoard board = m_logic->getPlanBoard();
        EXPECT_FALSE(rules_test::anyLine(board.gems, board)) << file;
        const bool moves = rules_test::countMoves(board.gems, board) > 0;
        EXPECT_EQ(m_logic->hasMatchColor(), moves) << file;
        // The live board's finder and the planner's own test on the board it reads.
        EXPECT_EQ(m_logic->hasMatchColor(), m_logic->m_planner.hasMatchColor(board)) << file;
        withMoves += moves ? 1 : 0;
    }
    EXPECT_GT(withMoves, 200);
}

// -- shuffle

class ShuffleTest : public DealTest {
protected:
    void SetUp() override {
        DealTest::SetUp();
        startLevel("rules_open.json");
        dealAll();
        m_logic->m_maxColorCount = 4;
    }

    // Only rows 2, 5 and 7 hold pieces that a shuffle deals anew.
    void threeRows() {
        const std::string hole = "#########";
        setBlocks(
            {hole, hole, ".........", hole, hole, ".........", hole, ".........", hole, hole});
        setGems({"", "", "123412341", "", "", "234123412", "", "341234123"});
    }

    bool rowEmpty(int row) const {
        for (int col = 0; col < BOARD_COLS; ++col) {
            if (code(cell(row, col)) != 0) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ShuffleTest, RowsClearAtZeroPointTwoPointFourAndReturnAtPointSixPointEightOne) {
    threeRows();
    m_logic->RefreshGems();
    ASSERT_EQ(m_logic->m_state, STATE_PLAYING);
    ASSERT_EQ(m_logic->m_delayGemClears.size(), 27u);
    ASSERT_EQ(m_logic->m_delayGemCreates.size(), 27u);
    const std::map<int, float> clearAt{{2, 0.0f}, {5, 0.2f}, {7, 0.4f}};
    const std::map<int, float> createAt{{2, 0.6f}, {5, 0.8f}, {7, 1.0f}};
    for (const auto& record : m_logic->m_delayGemClears) {
        EXPECT_NEAR(record->delay, clearAt.at(board::rowOf(record->pos)), 1e-5f);
    }
    for (const auto& record : m_logic->m_delayGemCreates) {
        EXPECT_NEAR(record->delay, createAt.at(board::rowOf(record->pos)), 1e-5f);
        EXPECT_EQ(record->code, m_logic->m_plan[record->pos]);
    }

    // Played out frame by frame: the old pieces stay until their clear fires.
    const auto old = codes();
    float clock = 0;
    auto runUntil = [&](float seconds) {
        while (clock + 1e-4f < seconds) {
            m_logic->updateScaleInAndOutGems(0.01f);
            clock += 0.01f;
        }
    };
    runUntil(0.01f);
    EXPECT_TRUE(rowEmpty(2));
    EXPECT_EQ(code(cell(5, 0)), old[cell(5, 0)]);
    runUntil(0.18f);
    EXPECT_FALSE(rowEmpty(5));
    runUntil(0.22f);
    EXPECT_TRUE(rowEmpty(5));
    EXPECT_FALSE(rowEmpty(7));
    runUntil(0.58f);
    EXPECT_TRUE(rowEmpty(2) && rowEmpty(5) && rowEmpty(7));
    runUntil(0.62f);
    EXPECT_EQ(code(cell(2, 0)), m_logic->m_plan[cell(2, 0)]);
    EXPECT_TRUE(rowEmpty(5));
    runUntil(1.02f);
    EXPECT_TRUE(m_logic->m_delayGemClears.empty() && m_logic->m_delayGemCreates.empty());
    for (int row : {2, 5, 7}) {
        for (int col = 0; col < BOARD_COLS; ++col) {
            EXPECT_EQ(code(cell(row, col)), m_logic->m_plan[cell(row, col)]);
        }
    }
    const PlanBoard board = m_logic->getPlanBoard();
    EXPECT_FALSE(rules_test::anyLine(board.gems, board));
    EXPECT_GT(rules_test::countMoves(board.gems, board), 0);
}

TEST_F(ShuffleTest, KeptPiecesAreDealtAgainOnTheirCell) {
    threeRows();
    setGem(cell(5, 4), 3104); // a time bomb keeps its code and its cell
    m_logic->RefreshGems();
    ASSERT_EQ(m_logic->m_plan[cell(5, 4)], 3104);
    bool cleared = false, made = false;
    for (const auto& record : m_logic->m_delayGemClears) {
        cleared = cleared || record->pos == cell(5, 4);
    }
    for (const auto& record : m_logic->m_delayGemCreates) {
        made = made || (record->pos == cell(5, 4) && record->code == 3104);
    }
    EXPECT_TRUE(cleared && made);
}

TEST_F(ShuffleTest, BoardThatCannotBeDealtWithAMoveLosesTheLevel) {
    const std::string hole = "#########";
    setBlocks({hole, hole, hole, hole, "..#######", hole, hole, hole, hole, hole});
    setGems({"", "", "", "", "12"});
    m_logic->RefreshGems();
    EXPECT_EQ(m_logic->m_state, STATE_LOST);
    EXPECT_TRUE(m_logic->m_delayGemClears.empty());
    EXPECT_TRUE(m_logic->m_delayGemCreates.empty());
}

TEST_F(ShuffleTest, ColourBombBesideAPlainGemIsNoMoveForThePlanner) {
    const std::string hole = "#########";
    setBlocks({hole, hole, hole, hole, "...######", hole, hole, hole, hole, hole});
    setGems({"", "", "", "", "12"});
    setGem(cell(4, 2), 47);
    m_logic->m_plan.fill(0);
    EXPECT_FALSE(m_logic->hasMatchColor());
}

TEST_F(ShuffleTest, ShuffleStopsTheHint) {
    threeRows();
    m_base->gem(cell(2, 0))->showHelpAnim();
    ASSERT_TRUE(m_logic->hasHelpAnim());
    m_logic->RefreshGems();
    EXPECT_FALSE(m_logic->hasHelpAnim());
}

} // namespace
