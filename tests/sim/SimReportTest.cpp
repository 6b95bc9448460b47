// The simulator's command line, its statistics and its report files.

#include "tools/sim/SimReport.h"
#include "tools/sim/SimOptions.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One row per command line. The name becomes part of the generated test's name, so gtest needs it
// unique and made of letters and digits.
struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    // Empty when the line is accepted, else a part of the error.
    const char* error;
};

class SimOptionsTest : public testing::TestWithParam<OptionsCase> {};

// An empty error in the row means the line must be accepted. That case needs its own branch,
// because find("") matches at position 0 of any text and would check nothing. For refusals only a
// fragment is compared, so the rest of the message can be reworded freely.
TEST_P(SimOptionsTest, AcceptsOrNamesTheProblem) {
    sim::Options options;
    std::string error;
    const bool ok = sim::parseOptions(GetParam().args, options, error);
    if (std::string(GetParam().error).empty()) {
        EXPECT_TRUE(ok) << error;
    } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// Several rows sit at the edge of an accepted range. Shard indexes count from zero, so 3/4 is the
// last of four shards and 4/4 is refused; skill 0 is accepted but -1 is not. An empty file name is
// refused in both the two-argument form and the equals form.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimOptionsTest,
    testing::Values(
        OptionsCase{
            "Sweep", {"--levels", "1-200", "--plays", "1000", "--seed", "7", "--jobs", "2"}, ""},
        OptionsCase{"EqualsForm", {"--plays=5", "--shard=3/4", "--skill=0"}, ""},
        OptionsCase{"LevelList", {"--levels", "1-20,40,60-62"}, ""},
        OptionsCase{"Merge", {"merge", "a.jsonl", "b.jsonl", "--out", "all.jsonl"}, ""},
        OptionsCase{"MergeWithoutFiles", {"merge"}, "needs the shard outputs"},
        OptionsCase{"LevelsBackwards", {"--levels", "20-1"}, "--levels"},
        OptionsCase{"LevelZero", {"--levels", "0"}, "--levels"},
        OptionsCase{"PlaysZero", {"--plays", "0"}, "from 1 to 1000000"},
        OptionsCase{"PlaysNotANumber", {"--plays", "lots"}, "\"lots\""},
        OptionsCase{"ShardPastItsCount", {"--shard", "4/4"}, "0 <= i < N"},
        OptionsCase{"SkillNegative", {"--skill", "-1"}, "temperature"},
        OptionsCase{"MissingValue", {"--seed"}, "needs a value"},
        OptionsCase{"EmptyOut", {"--out", ""}, "needs a file name"},
        OptionsCase{"PlaysOut", {"--plays-out", "plays.jsonl", "--out", "sweep.jsonl"}, ""},
        OptionsCase{"EmptyPlaysOut", {"--plays-out="}, "needs a file name"},
        OptionsCase{"SaveReplayShort", {"--save-replay", "3", "1"}, "LEVEL PLAY FILE"},
        OptionsCase{"Unknown", {"--fast"}, "unknown flag"}),
    [](const testing::TestParamInfo<OptionsCase>& row) { return std::string(row.param.name); });

// The list is expanded in place and not sorted: 3-5 becomes 3, 4, 5, and then 1 follows although
// it is smaller.
TEST(SimLevelsTest, RangesAndListsKeepTheirOrder) {
    std::vector<int> levels;
    ASSERT_TRUE(sim::parseLevels("3-5,1,200", levels));
    EXPECT_EQ(levels, (std::vector<int>{3, 4, 5, 1, 200}));
}

// Expected bounds of the win rate as fractions from 0 to 1, written to four decimals.
struct WilsonCase {
    const char* name;
    int wins;
    int plays;
    double low;
    double high;
};

class WilsonTest : public testing::TestWithParam<WilsonCase> {};

// The tolerance of 5e-4 is wider than the rounding of the four-decimal expectations, but still
// tells the Wilson interval from the plain normal approximation, which has zero width at 0 of 10.
TEST_P(WilsonTest, MatchesTheScoreInterval) {
    const sim::Interval band = sim::wilson(GetParam().wins, GetParam().plays);
    EXPECT_NEAR(band.low, GetParam().low, 5e-4);
    EXPECT_NEAR(band.high, GetParam().high, 5e-4);
}

// The figures follow from z = 1.96 (95 %). With no wins in n plays the upper bound is z² / (n +
// z²), so 0 of 10 gives 3.84 / 13.84 = 0.2775, and 10 of 10 is its mirror, 0.7225. Without plays
// the result must be the full range 0 to 1, not a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Counts, WilsonTest,
    testing::Values(WilsonCase{"NoneOfTen", 0, 10, 0.0, 0.2775},
                    WilsonCase{"HalfOfTen", 5, 10, 0.2366, 0.7634},
                    WilsonCase{"AllOfTen", 10, 10, 0.7225, 1.0},
                    WilsonCase{"NineHundredOfAThousand", 900, 1000, 0.8797, 0.9171},
                    WilsonCase{"NoPlays", 0, 0, 0.0, 1.0}),
    [](const testing::TestParamInfo<WilsonCase>& row) { return std::string(row.param.name); });

// Builds a readable result whose moves, frames and hash vary with the index, so plays of one level
// can be told apart. A win gets 2 stars and a loss none. Fields not set here keep what PlayResult
// gives them.
sim::PlayResult play(int level, int index, bool won, int score) {
    sim::PlayResult r;
    r.level = level;
    r.play = index;
    r.readable = true;
    r.won = won;
    r.score = score;
    r.stars = won ? 2 : 0;
    r.movesUsed = 10 + index;
    r.frames = 1000 + index;
    r.boardHash = 0x1234u * static_cast<unsigned>(index + 1);
    return r;
}

// Writes a report, reads it back and writes it again. Comparing the two texts covers every field
// the format carries, and the two checks after it guard against both texts being wrong in the same
// way.
TEST(SimReportTest, JsonLinesReadBackToTheSameReport) {
    sim::Report report;
    for (int i = 0; i < 5; ++i) {
        // Level 3 is won for i = 0, 2 and 4, hence the 3 wins below; level 7 gets five plays and
        // no win.
        report[3].add(play(3, i, i % 2 == 0, 100 * i));
        report[7].add(play(7, i, false, 50));
    }
    sim::Report read;
    std::string error;
    ASSERT_TRUE(sim::readReportJson(sim::reportJson(report), read, error)) << error;
    EXPECT_EQ(sim::reportJson(read), sim::reportJson(report));
    EXPECT_EQ(read[3].wins, 3);
    EXPECT_EQ(read[7].plays, 5);
}

// Adds the same six plays to one report and to two parts, then compares the written text of the
// merged parts with that of the whole.
TEST(SimReportTest, MergedPartsEqualTheWhole) {
    sim::Report whole;
    sim::Report parts[2];
    for (int i = 0; i < 6; ++i) {
        const sim::PlayResult r = play(1 + i % 2, i, i % 3 == 0, 10 * i);
        whole[r.level].add(r);
        // Even i goes to level 1 and the first part, odd i to level 2 and the second part.
        parts[i % 2 == 0 ? 0 : 1][r.level].add(r);
    }
    sim::Report merged;
    // The parts are merged in reverse, into a report that starts empty, so the text must not
    // depend on the merge order.
    sim::mergeReports(merged, parts[1]);
    sim::mergeReports(merged, parts[0]);
    EXPECT_EQ(sim::reportJson(merged), sim::reportJson(whole));
}

// The per-play lines keep each play's own figures, in the order of the plays, so a tuning
// tool can rebuild any level's distribution of moves used or score.
TEST(SimReportTest, PlayLinesKeepEachPlay) {
    // Level 4 comes before level 2 on purpose: output sorted by level would fail the checks below.
    std::vector<sim::PlayResult> plays = {play(4, 1, true, 700), play(2, 0, false, 30)};
    plays[1].readable = false;
    const std::string text = sim::playsJson(plays);
    std::istringstream lines(text);
    std::string line;
    std::vector<rapidjson::Document> read;
    // Each line is parsed on its own, as a reader of JSON lines would do. A blank line would fail
    // too, since rapidjson reports an empty document as a parse error.
    while (std::getline(lines, line)) {
        read.emplace_back().Parse(line.c_str());
        ASSERT_FALSE(read.back().HasParseError()) << line;
    }
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]["level"].GetInt(), 4);
    EXPECT_EQ(read[0]["play"].GetInt(), 1);
    // Flags are written as the numbers 0 and 1, not as true and false; GetInt needs a JSON number.
    EXPECT_EQ(read[0]["won"].GetInt(), 1);
    EXPECT_EQ(read[0]["moves_used"].GetInt(), plays[0].movesUsed);
    EXPECT_EQ(read[0]["time_used_ms"].GetInt(), plays[0].timeUsedMs);
    EXPECT_EQ(read[0]["score"].GetInt(), 700);
    EXPECT_EQ(read[0]["stars"].GetInt(), plays[0].stars);
    EXPECT_EQ(read[1]["level"].GetInt(), 2);
    EXPECT_EQ(read[1]["readable"].GetInt(), 0);
    EXPECT_EQ(read[1]["won"].GetInt(), 0);
}

// A text to refuse and the whole error expected for it, not a fragment as in OptionsCase.
struct BadLineCase {
    const char* name;
    const char* text;
    const char* error;
};

class SimReportRefusalTest : public testing::TestWithParam<BadLineCase> {};

TEST_P(SimReportRefusalTest, NamesTheLineAndTheReason) {
    sim::Report report;
    std::string error;
    EXPECT_FALSE(sim::readReportJson(GetParam().text, report, error));
    EXPECT_EQ(error, GetParam().error);
}

// A valid line that the refusal rows vary: they keep its other fields, so a refusal can be traced
// to the one that changed.
const char* kGoodLine =
    "{\"level\":1,\"plays\":2,\"wins\":1,\"moves_used\":3,\"time_used_ms\":0,\"score\":9,"
    "\"stars1\":1,\"stars2\":0,\"stars3\":0,\"shuffles\":0,\"failed_plans\":0,\"matches\":4,"
    "\"frames\":90,\"unreadable\":0,\"end_hash\":\"00000000000000ff\"}\n";

// Lines are counted from 1, and a good first line does not save the read when the second is bad.
// Three wins in two plays is refused although each number is valid alone. The hash "ff" has the
// same value as the accepted 00000000000000ff, but must be written with all 16 digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimReportRefusalTest,
    testing::Values(
        BadLineCase{"NotJson", "{\"level\":\n", "line 1: not a JSON object"},
        BadLineCase{"SecondLineMissesACount",
                    "{\"level\":1,\"plays\":2,\"wins\":1,\"moves_used\":3,\"time_used_ms\":0,"
                    "\"score\":9,\"stars1\":1,\"stars2\":0,\"stars3\":0,\"shuffles\":0,"
                    "\"failed_plans\":0,\"matches\":4,\"frames\":90,\"unreadable\":0,"
                    "\"end_hash\":\"00000000000000ff\"}\n{\"level\":2}\n",
                    "line 2: a count is missing or out of range"},
        BadLineCase{"MoreWinsThanPlays",
                    "{\"level\":1,\"plays\":2,\"wins\":3,\"moves_used\":3,\"time_used_ms\":0,"
                    "\"score\":9,\"stars1\":1,\"stars2\":0,\"stars3\":0,\"shuffles\":0,"
                    "\"failed_plans\":0,\"matches\":4,\"frames\":90,\"unreadable\":0,"
                    "\"end_hash\":\"00000000000000ff\"}\n",
                    "line 1: a count is missing or out of range"},
        BadLineCase{"ShortHash",
                    "{\"level\":1,\"plays\":2,\"wins\":1,\"moves_used\":3,\"time_used_ms\":0,"
                    "\"score\":9,\"stars1\":1,\"stars2\":0,\"stars3\":0,\"shuffles\":0,"
                    "\"failed_plans\":0,\"matches\":4,\"frames\":90,\"unreadable\":0,"
                    "\"end_hash\":\"ff\"}\n",
                    "line 1: end_hash is not 16 hex digits"}),
    [](const testing::TestParamInfo<BadLineCase>& row) { return std::string(row.param.name); });

// The counterpart of the refusals: if this line stopped being accepted, those rows could fail for
// a reason other than the one they name.
TEST(SimReportTest, AGoodLineIsRead) {
    sim::Report report;
    std::string error;
    ASSERT_TRUE(sim::readReportJson(kGoodLine, report, error)) << error;
    EXPECT_EQ(report[1].matches, 4);
    EXPECT_EQ(report[1].endHash, 0xffu);
}

} // namespace
