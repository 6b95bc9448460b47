// Nothing is lost across a restart: the play-through program (title, map, level 1 won from a
// replay, home, the map) runs as a child process; a second process on the same data folder
// finds what it saved, also when the first was killed at a store flush step or at a moment
// of the run chosen by a seeded generator.

#include "tests/desktop/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

namespace {

const std::string PLAYTHROUGH = M3_PLAYTHROUGH_PATH;
const std::string REPLAY = std::string(M3_TEST_DATA_DIR) + "/replays/playthrough_level1.replay";

// The value after `key ` on the report line starting with `key` ("" when missing).
std::string reported(const std::string& out, const std::string& key) {
    std::istringstream lines(out);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        if (line.rfind(key + " ", 0) == 0) {
            found = line.substr(key.size() + 1);
        }
    }
    return found;
}

desktop_tests::ProcessResult run(const std::vector<std::string>& args, double timeout = 120) {
    return desktop_tests::runProcess(args, {}, timeout);
}

// A second start on `data`: the saved game it finds.
std::string restart(const std::string& data) {
    desktop_tests::ProcessResult found = run({PLAYTHROUGH, data, "inspect"});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    return reported(found.out, "found");
}

// One whole play-through on a fresh folder, for the states it saved and its length.
struct FullRun {
    std::string fresh, started, won;
    long flushSteps = 0;
    double seconds = 0;
};

FullRun playFully(const std::string& data) {
    desktop_tests::ProcessResult play = run({PLAYTHROUGH, data, "play", REPLAY});
    EXPECT_EQ(play.exitCode, 0) << play.out << play.err;
    FullRun full;
    full.fresh = reported(play.out, "found");
    full.started = reported(play.out, "started");
    full.won = reported(play.out, "won");
    full.flushSteps = std::atol(reported(play.out, "flush_steps").c_str());
    full.seconds = play.seconds;
    return full;
}

TEST(PlayThrough, ASecondStartFindsLevelTwoUnlockedWithTheCoinsAndTheStars) {
    testing_support::TempDir dir;
    desktop_tests::ProcessResult play = run({PLAYTHROUGH, dir.path(), "play", REPLAY});
    ASSERT_EQ(play.exitCode, 0) << play.out << play.err;
    EXPECT_EQ(reported(play.out, "found"), "unlocked=1 stars1=0 score1=0 coins=0 power=8");
    const std::string won = reported(play.out, "won");
    EXPECT_EQ(won.rfind("unlocked=2 stars1=3 ", 0), 0u) << won;
    EXPECT_NE(won.find(" coins=100 "), std::string::npos) << won;
    EXPECT_EQ(reported(play.out, "level2"), "level_current.png") << "level 2 open on the map";

    desktop_tests::ProcessResult again = run({PLAYTHROUGH, dir.path(), "inspect"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(reported(again.out, "found"), won);
    EXPECT_EQ(reported(again.out, "level2"), "level_current.png");
}

TEST(PlayThrough, KilledAtRandomMomentsRestartsOnAStateThatWasSavedWhole) {
    testing_support::TempDir reference;
    const FullRun full = playFully(reference.path());
    ASSERT_GT(full.flushSteps, 0);
    // A win saves its stars, unlock, coins and energy together: no state between these.
    const std::set<std::string> saved = {full.fresh, full.started, full.won};
    ASSERT_EQ(saved.size(), 3u);

    std::mt19937 moments(20261225);
    for (int kill = 0; kill < 16; ++kill) {
        testing_support::TempDir dir;
        std::vector<std::string> args = {PLAYTHROUGH, dir.path(), "play", REPLAY};
        double timeout = 120;
        std::string moment;
        if (kill % 4 == 3) {
            // A moment of the run's time: between or inside flushes, mid-frame.
            timeout = std::uniform_real_distribution<double>(0, full.seconds)(moments);
            moment = "after " + std::to_string(timeout) + " s";
        } else {
            const long step = std::uniform_int_distribution<long>(1, full.flushSteps)(moments);
            args.insert(args.end(), {"--die-at-flush-step", std::to_string(step)});
            moment = "at flush step " + std::to_string(step);
        }
        run(args, timeout);
        const std::string found = restart(dir.path());
        EXPECT_TRUE(saved.count(found)) << "killed " << moment << ", found " << found;
    }
}

} // namespace
