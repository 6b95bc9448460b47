// Plays of shipped levels by the bot: the same report whatever the number of workers and
// however the plays are split into shards, and only exchanges the rules accept.

#include "tools/sim/SimCheck.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens the shipped levels without a display once per test and fixes the run seed, so that two
// runs inside a test differ only in what that test varies. If the game cannot be opened, the
// ASSERT in SetUp fails and the test body is not run.
class SimPlayTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_game.open(M3_ASSET_DIR, false, error)) << error;
        m_spec.runSeed = 11;
    }

    // Lists the plays level by level, both level bounds included: tasks(1, 4, 3) gives 12 tasks,
    // from level 1 play 0 to level 4 play 2.
    std::vector<sim::Task> tasks(int firstLevel, int lastLevel, int plays) const {
        std::vector<sim::Task> all;
        for (int level = firstLevel; level <= lastLevel; ++level) {
            for (int play = 0; play < plays; ++play) {
                all.push_back({level, play});
            }
        }
        return all;
    }

    static sim::Report reportOf(const std::vector<sim::PlayResult>& results) {
        sim::Report report;
        for (const sim::PlayResult& result : results) {
            // The first result of a level creates its entry; later ones add to it.
            report[result.level].add(result);
        }
        return report;
    }

    sim::HeadlessGame m_game;
    sim::PlaySpec m_spec;
};

TEST_F(SimPlayTest, FourShardsMergedGiveTheSingleRunsReport) {
    const std::vector<sim::Task> all = tasks(1, 4, 3);
    const std::string single =
        sim::reportJson(reportOf(sim::runPlays(m_game, all, m_spec, 1, false)));

    sim::Report merged;
    for (int shard = 0; shard < 4; ++shard) {
        std::vector<sim::Task> part;
        // Deals the tasks out in turn: shard 1 gets indexes 1, 5 and 9, which are level 1 play 1,
        // level 2 play 2 and level 4 play 0. The plays of a level thus land in different shards,
        // and the merge has to add up within a level.
        for (std::size_t k = static_cast<std::size_t>(shard); k < all.size(); k += 4) {
            part.push_back(all[k]);
        }
        // Each shard goes through its file form, as `match3-sim merge` reads it.
        sim::Report read;
        std::string error;
        ASSERT_TRUE(sim::readReportJson(
            sim::reportJson(reportOf(sim::runPlays(m_game, part, m_spec, 1, false))), read, error))
            << error;
        sim::mergeReports(merged, read);
    }
    // Compares the written text, so the order of levels and the number format must agree as well
    // as the totals.
    EXPECT_EQ(sim::reportJson(merged), single);
    EXPECT_NE(single.find("\"level\":4,\"plays\":3"), std::string::npos) << single;
}

TEST_F(SimPlayTest, WorkerCountAndOrderDoNotChangeAPlay) {
    std::vector<sim::Task> all = tasks(1, 3, 2);
    const std::vector<sim::PlayResult> alone = sim::runPlays(m_game, all, m_spec, 1, false);
    const std::vector<sim::PlayResult> forked = sim::runPlays(m_game, all, m_spec, 3, false);
    ASSERT_EQ(alone.size(), forked.size());
    // Results are matched by index, so they must come back in task order even when three workers
    // share the plays.
    for (std::size_t k = 0; k < alone.size(); ++k) {
        EXPECT_EQ(alone[k].boardHash, forked[k].boardHash) << "play " << k;
        EXPECT_EQ(alone[k].score, forked[k].score) << "play " << k;
        EXPECT_EQ(alone[k].frames, forked[k].frames) << "play " << k;
    }
    // The last play first: it ends exactly as it did after the others.
    const sim::PlayResult last = sim::playTask(m_game, all.back(), m_spec);
    EXPECT_EQ(last.boardHash, alone.back().boardHash);
    EXPECT_EQ(last.frames, alone.back().frames);
}

TEST_F(SimPlayTest, EveryExchangeTheBotMakesIsAccepted) {
    int exchanges = 0;
    for (const sim::PlayResult& result : sim::runPlays(m_game, tasks(1, 12, 1), m_spec, 1, false)) {
        ASSERT_TRUE(result.readable) << "level " << result.level;
        EXPECT_EQ(result.refusedExchanges, 0) << "level " << result.level;
        exchanges += result.exchanges;
    }
    // A bot that made no exchanges would have none refused either, so the total must show that it
    // really played.
    EXPECT_GT(exchanges, 50);
}

TEST_F(SimPlayTest, ASavedPlayReplaysToTheSameEnd) {
    Replay replay;
    const sim::PlayResult played = sim::playTask(m_game, {5, 2}, m_spec, &replay);
    ASSERT_TRUE(played.readable);
    EXPECT_EQ(replay.level, 5);
    EXPECT_FALSE(replay.inputs.empty());
    // replayTask is given no play spec, so the replay itself must carry whatever is needed to
    // reach the same board.
    const sim::PlayResult again = sim::replayTask(m_game, replay);
    EXPECT_EQ(again.boardHash, played.boardHash);
    EXPECT_EQ(again.score, played.score);
    EXPECT_EQ(again.won, played.won);
}

TEST_F(SimPlayTest, ChecksNameALevelThatCannotBeRead) {
    // Level 1 is readable and must add no problem, so the single entry belongs to level 9999.
    const std::vector<std::string> problems = sim::checkLevels(m_game, {1, 9999}, 5, m_spec, 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "level 9999: cannot be read or set up");
}

} // namespace
