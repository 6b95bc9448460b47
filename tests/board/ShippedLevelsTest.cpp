/*
 * Loads each level from 1 to 200 through the level parser and checks that its stage can be won.
 * The test first walks the board column by column, checking how each column is refilled and
 * counting the pieces that goals can ask for. It then compares the goals, limits and star scores
 * with those counts and with each other.
 */
#include "engine/platform/FileUtils.h"
#include "game/board/BoardCodes.h"
#include "game/board/LevelFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every shipped level reads, and is built so that it can be played to its goals: each column
// is refilled from a spawner, and every goal asks for no more than the board holds.
class ShippedLevel : public ::testing::TestWithParam<int> {
protected:
    // A file that cannot be read or parsed is recorded as a failure but does not stop the test, so
    // the caller still gets whatever stage the parser returned.
    static StageInfo read(int level) {
        std::string text;
        const std::string path = std::string(M3_SOURCE_ASSET_DIR) + "/" + levelFileName(level);
        EXPECT_TRUE(engine::fs_util::readWholeFile(path, text)) << path;
        const LevelFileResult result = parseLevelFile(text, StageInfo{});
        EXPECT_TRUE(result.ok) << path << ": " << result.error.key << " " << result.error.reason;
        return result.stage;
    }
};

TEST_P(ShippedLevel, IsPlayableToItsGoals) {
    const StageInfo s = read(GetParam());
    int stones = 0, locks = 0, floors = 0, viruses = 0, magnets = 0, guns = 0;
    for (int col = 0; col < BOARD_COLS; ++col) {
        // Stays true until the column's first playable cell, so cells further down, even those
        // below a gap, need no spawner above them.
        bool top = true;
        for (int row = 0; row < BOARD_ROWS; ++row) {
            const int code = s.blocks[row * BOARD_COLS + col];
            const int bottom = board::blockBottom(code);
            const bool playable = bottom != BOTTOM_NONE && !board::isSpawnerBottom(bottom) &&
                                  bottom != BOTTOM_DIRT_SOURCE;
            if (playable && top) {
                // The topmost cell of a column is fed by a spawner right above it.
                ASSERT_GT(row, 0) << "column " << col;
                // The row check before this ends the test at row 0, where row - 1 would index
                // before the array.
                EXPECT_TRUE(board::isSpawnerBottom(
                    board::blockBottom(s.blocks[(row - 1) * BOARD_COLS + col])))
                    << "column " << col << " row " << row;
                top = false;
            }
            const int topKind = board::blockTop(code);
            const int topNum = board::blockField(code, board::FIELD_TOP_NUM);
            // Counts cells rather than layers: a stone with count 3 adds 1, and one with count 0
            // adds nothing.
            stones += topKind == TOP_STONE && topNum > 0;
            locks += topKind == TOP_LOCK && topNum > 0;
            viruses += topKind == TOP_VIRUS && topNum > 0;
            floors += board::blockField(code, board::FIELD_MID_TYPE) == MID_FLOOR &&
                      board::blockField(code, board::FIELD_MID_NUM) > 0;
            magnets += bottom == BOTTOM_MAGNET;
            guns += bottom == BOTTOM_GEM_GUN;
        }
    }
    const auto& goal = s.winConditions;
    bool any = false;
    for (int slot = 0; slot < WIN_CONDITION_COUNT; ++slot) {
        EXPECT_GE(goal[slot], 0);
        any = any || goal[slot] > 0;
    }
    EXPECT_TRUE(any) << "a level without goals can never be won";
    // With maxColorCount 5 the loop checks just index 5, so a goal for colour 6 has to be zero.
    for (int colour = s.maxColorCount; colour < 6; ++colour) {
        EXPECT_EQ(goal[WIN_COLOR_1 + colour], 0) << "colour " << colour + 1 << " is not in play";
    }
    EXPECT_LE(goal[WIN_STONE], stones);
    EXPECT_LE(goal[WIN_LOCK], locks);
    EXPECT_LE(goal[WIN_FLOOR], floors);
    if (goal[WIN_VIRUS] > 0) {
        EXPECT_GT(viruses, 0);
    }
    if (goal[WIN_GOLD] > 0) {
        EXPECT_GT(s.maxGoldCount, 0);
        EXPECT_GT(magnets, 0);
        EXPECT_GT(guns, 0);
    }
    // Exactly one limit.
    EXPECT_NE(s.loseConditions[0] > 0, s.loseConditions[1] > 0);
    if (s.loseConditions[0] > 0) {
        // Negative goals have already failed above, so a zero sum means that each of the three is
        // zero.
        EXPECT_EQ(goal[WIN_GOLD] + goal[WIN_STONE] + goal[WIN_FLOOR], 0)
            << "a timed level is decided by its score";
    }
    EXPECT_LT(s.star1Score, s.star2Score);
    EXPECT_LT(s.star2Score, s.star3Score);
    EXPECT_LE(goal[WIN_SCORE], s.star3Score);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 201), [](const auto& testInfo) {
    return "Level" + std::to_string(testInfo.param);
});

} // namespace
