// A level played in match3's real window on the private Xvfb with the mouse: the first
// tutorial move of level 1 dragged with xdotool between the guide's cells, as read from the
// program's own state lines (--dump-state), the score rising, the play recorded (--record)
// and shown again from the recording (--replay --fast) to the same score and board.

#include "game/board/Replay.h"
#include "tests/desktop/LiveProcess.h"
#include "tests/desktop/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using desktop_tests::LiveProcess;
using desktop_tests::runProcess;

namespace {

const std::string MATCH3 = M3_MATCH3_PATH;
const std::string XDOTOOL = "/usr/bin/xdotool";

// What the tests read of one state line.
struct State {
    int frame = -1;
    int score = -1;
    int movesLeft = -1;
    bool guide = false;
    int fromX = -1, fromY = -1, toX = -1, toY = -1;
    std::string board;
};

int field(const std::string& line, const std::string& name) {
    std::smatch m;
    const std::regex pattern("\"" + name + "\":(-?[0-9]+)");
    return std::regex_search(line, m, pattern) ? std::stoi(m[1]) : -1;
}

std::optional<State> parse(const std::string& line) {
    if (line.empty() || line.front() != '{') {
        return std::nullopt;
    }
    State s;
    s.frame = field(line, "frame");
    s.score = field(line, "score");
    s.movesLeft = field(line, "movesLeft");
    s.guide = line.find("\"guide\":true") != std::string::npos;
    std::smatch m;
    if (std::regex_search(line, m, std::regex("\"guideFrom\":\\[(-?\\d+),(-?\\d+)\\]"))) {
        s.fromX = std::stoi(m[1]);
        s.fromY = std::stoi(m[2]);
    }
    if (std::regex_search(line, m, std::regex("\"guideTo\":\\[(-?\\d+),(-?\\d+)\\]"))) {
        s.toX = std::stoi(m[1]);
        s.toY = std::stoi(m[2]);
    }
    if (std::regex_search(line, m, std::regex("\"board\":\"([0-9a-f]+)\""))) {
        s.board = m[1];
    }
    return s;
}

// State lines until `done` holds for one, within `seconds`.
std::optional<State> waitFor(LiveProcess& game, const std::function<bool(const State&)>& done,
                             double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           seconds) {
        std::optional<std::string> line = game.readLine(1.0);
        if (!line) {
            continue;
        }
        if (std::optional<State> state = parse(*line); state && done(*state)) {
            return state;
        }
    }
    return std::nullopt;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Match3Play, TheFirstTutorialMoveDraggedWithTheMouseScoresAndItsRecordingPlaysBack) {
    if (!std::filesystem::exists(XDOTOOL)) {
        GTEST_SKIP() << "xdotool is not installed (scripts/deps)";
    }
    testing_support::TempDir dir;
    const auto env = desktop_tests::sharedDisplayEnvironment(dir.path());
    const std::string recording = dir.file("window.replay");
    LiveProcess game;
    ASSERT_TRUE(game.start({MATCH3, "--level", "1", "--seed", "5", "--record", recording,
                            "--dump-state", "10", "--window", "360x640"},
                           env));

    // The deal, the opening slide and the goal reminder, then the first tutorial step.
    const std::optional<State> guided = waitFor(
        game, [](const State& s) { return s.guide && s.fromX >= 0; }, 90);
    ASSERT_TRUE(guided) << game.errorOutput();
    EXPECT_EQ(guided->score, 0);
    EXPECT_EQ(guided->movesLeft, 20);

    const desktop_tests::ProcessResult found = runProcess(
        {XDOTOOL, "search", "--sync", "--onlyvisible", "--pid", std::to_string(game.pid())}, env,
        20);
    ASSERT_EQ(found.exitCode, 0) << found.err;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    const auto at = [&window](int x, int y) {
        return std::vector<std::string>{"mousemove", "--window", window, std::to_string(x),
                                        std::to_string(y)};
    };
    std::vector<std::string> drag{XDOTOOL};
    for (const auto& part :
         {at(guided->fromX, guided->fromY),
          {"mousedown", "1", "sleep", "0.2"},
          at((guided->fromX + guided->toX) / 2, (guided->fromY + guided->toY) / 2),
          {"sleep", "0.1"},
          at(guided->toX, guided->toY),
          {"sleep", "0.2", "mouseup", "1"}}) {
        drag.insert(drag.end(), part.begin(), part.end());
    }
    const desktop_tests::ProcessResult dragged = runProcess(drag, env, 20);
    ASSERT_EQ(dragged.exitCode, 0) << dragged.err;

    // The move is spent and scores; the board comes to rest (the same board on two lines).
    std::string lastBoard;
    const std::optional<State> settled = waitFor(
        game,
        [&lastBoard](const State& s) {
            const bool same = s.board == lastBoard;
            lastBoard = s.board;
            return s.score > 0 && s.movesLeft == 19 && same;
        },
        60);
    ASSERT_TRUE(settled) << "the move was not accepted\n" << game.errorOutput();
    EXPECT_EQ(game.terminate(20), 0) << game.errorOutput();

    const ReplayReadResult read = readReplay(readFile(recording));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.replay.level, 1);
    EXPECT_EQ(read.replay.seed, 5u);
    EXPECT_GE(read.replay.frames, settled->frame);
    ASSERT_FALSE(read.replay.inputs.empty());
    EXPECT_EQ(read.replay.inputs.front().event.kind, ReplayEventKind::TouchDown);

    // The recording shown again in the window, unpaced, ends with the same score and board.
    const desktop_tests::ProcessResult replayed =
        runProcess({MATCH3, "--replay", recording, "--fast", "--window", "180x320"}, env, 240);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    std::smatch end;
    ASSERT_TRUE(std::regex_search(replayed.out, end,
                                  std::regex("replay end: state=\\d+ won=0 score=(\\d+) "
                                             "stars=\\d+ moves=(\\d+) .* board=([0-9a-f]+)")))
        << replayed.out;
    EXPECT_EQ(std::stoi(end[1]), settled->score);
    EXPECT_EQ(std::stoi(end[2]), 19);
    EXPECT_EQ(end[3].str(), settled->board);

    if (const char* keep = std::getenv("M3_KEEP_RECORDING")) {
        std::filesystem::copy_file(recording, keep,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
