// Replays: the text format and its refusals, a play recorded and played back to the same end,
// and the golden replays whose end states are checked in (tests/data/replays). Run with
// M3_RECORD_GOLDEN=1 to record missing golden plays with the bot and rewrite every end file,
// when a rule change is meant to move them.

#include "game/board/Replay.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GameScene.h"
#include "tests/replay/ReplayBot.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kReplayDir = M3_TEST_DATA_DIR "/replays/";

// A file that cannot be opened reads as empty text; no error is raised here, so it shows only in
// the caller's checks.
std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text can be read back at once.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

class ReplayTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ReplayBot::prepareHeadless();
        engine::FileUtils::getInstance()->setResourceRoot(M3_TEST_DATA_DIR "/levels");
    }

    // Plays a replay from set-up to its end and clears the board afterwards, so that the next play
    // in the same process does not meet this one's. The end is returned by value and stays valid
    // after that. A failed start is reported with EXPECT because ASSERT needs a function that
    // returns void.
    ReplayEnd playBack(const Replay& replay) {
        ReplayPlayer player;
        EXPECT_TRUE(player.start(replay, scene()));
        const ReplayEnd end = player.run();
        GameBase::clearInstance();
        return end;
    }
};

// -- the format

TEST_F(ReplayTest, WrittenReplayReadsBackTheSame) {
    // The values sit on the limits of the format: a seed above the largest signed 32-bit number
    // (2147483647), two events sharing frame 3, a touch off the board as -1, the last cell 89, the
    // last tool 5, and an event on the very last frame, 500.
    Replay replay;
    replay.level = 12;
    replay.seed = 4000000000u;
    replay.tools = {1, 0, 3, 0, 0, 9999};
    replay.boosts = {true, false, true};
    replay.frames = 500;
    replay.inputs = {{3, {ReplayEventKind::TouchDown, 40}}, {3, {ReplayEventKind::TouchMove, -1}},
                     {4, {ReplayEventKind::TouchUp, 89}},   {7, {ReplayEventKind::Tool, 5}},
                     {9, {ReplayEventKind::Cancel, 0}},     {400, {ReplayEventKind::Continue, 0}},
                     {500, {ReplayEventKind::GiveUp, 0}}};
    const ReplayReadResult read = readReplay(writeReplay(replay));
    ASSERT_TRUE(read.ok) << read.error;
    // Comparing the two texts covers every field that is written. A field the writer left out
    // would be missing from both and go unnoticed, which is why inputs, tools and boosts are also
    // compared directly.
    EXPECT_EQ(writeReplay(read.replay), writeReplay(replay));
    EXPECT_EQ(read.replay.inputs.size(), replay.inputs.size());
    EXPECT_EQ(read.replay.tools, replay.tools);
    EXPECT_EQ(read.replay.boosts, replay.boosts);
}

// The error is the exact reason, without the "[Replay] refused: " that the log puts before it.
struct RefusalCase {
    const char* name;
    std::string text;
    std::string error;
};

class ReplayRefusalTest : public ReplayTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ReplayRefusalTest, IsLoggedWithItsReason) {
    const ReplayReadResult read = readReplay(GetParam().text);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, GetParam().error);
    EXPECT_TRUE(logContains("[Replay] refused: " + GetParam().error));
}

// A valid beginning that lacks only its end line, so a case built on it is refused for what it
// adds. Its 100 frames are the limit that the event on frame 101 oversteps.
const std::string kHead = "m3replay 1\nlevel 1\nseed 5\nframes 100\n";

// Several cases lie one step outside a range: cell 90 after 89, tool 6 after 5, frame 101 after
// 100. The level 0 text has neither seed nor end line, yet the expected reason is the bad line, so
// that is reported ahead of what is missing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplayRefusalTest,
    testing::Values(
        RefusalCase{"OtherFile", "{\"level\": 1}\n", "not a replay"},
        RefusalCase{"TooLarge", kHead + std::string(2 << 20, '#') + "\nend\n", "file too large"},
        RefusalCase{"NoEnd", kHead, "no end line"},
        RefusalCase{"NoSeed", "m3replay 1\nlevel 1\nframes 9\nend\n",
                    "level, seed or frames missing"},
        RefusalCase{"LevelOutOfRange", "m3replay 1\nlevel 0\n", "bad line"},
        RefusalCase{"UnknownEvent", kHead + "event 3 jump 4\nend\n", "unknown event"},
        RefusalCase{"CellOffTheBoard", kHead + "event 3 down 90\nend\n", "bad event value"},
        RefusalCase{"ToolOutOfRange", kHead + "event 3 tool 6\nend\n", "bad event value"},
        RefusalCase{"CancelWithAValue", kHead + "event 3 cancel 1\nend\n", "bad event value"},
        RefusalCase{"NegativeFrame", kHead + "event -1 up 3\nend\n", "bad frame"},
        RefusalCase{"FramesOutOfOrder", kHead + "event 5 up 3\nevent 4 up 3\nend\n",
                    "frames out of order"},
        RefusalCase{"EventAfterTheLastFrame", kHead + "event 101 up 3\nend\n",
                    "event after the last frame"},
        RefusalCase{"TextAfterEnd", kHead + "end\nevent 3 up 3\n", "text after end"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// -- recording and playing back

TEST_F(ReplayTest, RecordedPlayPlaysBackToTheSameEnd) {
    // One continue and three tools are allowed: the hammer after the second move, the shuffle
    // after the fourth and the sixth, as far as the play gets. Playing back therefore has to
    // reproduce more than plain drags.
    const ReplayBot::Plan plan{"inline", 901, 11, 1, 3};
    const ReplayBot::Recording recording = ReplayBot::record(plan, scene());
    ASSERT_FALSE(recording.replay.inputs.empty());
    const ReplayEnd end = playBack(recording.replay);
    EXPECT_EQ(end.line(), recording.end.line());
    // Without this, two plays that were both cut off at the frame limit could agree and pass.
    EXPECT_EQ(end.state, STATE_ENDED);
}

TEST_F(ReplayTest, RecordingStartsFromTheLevelToolsAndBoostsOfThePlay) {
    Replay start;
    start.level = 902;
    start.seed = 77;
    // The counts and boosts differ from slot to slot, so entries that were swapped or shifted
    // would show.
    start.tools = {2, 0, 1, 0, 3, 1};
    start.boosts = {true, false, true};
    start.frames = 100;
    ReplayPlayer player;
    ASSERT_TRUE(player.start(start, scene()));
    // Only the seed is handed over; the level, tools and boosts of the recording have to come from
    // the running play.
    player.logic()->recordPlay(start.seed);
    player.run();
    const Replay* recorded = player.logic()->recordedPlay();
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->level, 902);
    EXPECT_EQ(recorded->seed, 77u);
    EXPECT_EQ(recorded->tools, start.tools);
    EXPECT_EQ(recorded->boosts, start.boosts);
    // Nobody touches the game during the run, so the recording must hold all 100 frames and no
    // input.
    EXPECT_EQ(recorded->frames, 100);
    EXPECT_TRUE(recorded->inputs.empty());
}

TEST_F(ReplayTest, EveryInputEntryIsRecordedWithItsFrame) {
    Replay start;
    start.level = 901;
    start.seed = 3;
    start.frames = 5;
    ReplayPlayer player;
    ASSERT_TRUE(player.start(start, scene()));
    GameLogic* logic = player.logic();
    logic->recordPlay(start.seed);
    // Runs all five frames first. The calls below then come outside any step and must all carry
    // frame 5, the number of frames played so far.
    player.run();
    logic->mTouchBegan(ReplayPlayer::touchPoint(40));
    logic->mTouchMoved(ReplayPlayer::touchPoint(41));
    // A point off the board is recorded as cell -1 instead of being dropped.
    logic->mTouchEnded(ReplayPlayer::touchPoint(-1));
    logic->OnControllerButtonClicked(2);
    logic->toolCancelClick();
    logic->onGameEndContiue();
    logic->onGameEndLose();
    const std::vector<ReplayInput>& inputs = logic->recordedPlay()->inputs;
    const std::vector<std::pair<ReplayEventKind, int>> expected{
        {ReplayEventKind::TouchDown, 40}, {ReplayEventKind::TouchMove, 41},
        {ReplayEventKind::TouchUp, -1},   {ReplayEventKind::Tool, 2},
        {ReplayEventKind::Cancel, 0},     {ReplayEventKind::Continue, 0},
        {ReplayEventKind::GiveUp, 0}};
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same k.
    ASSERT_EQ(inputs.size(), expected.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        EXPECT_EQ(inputs[k].frame, 5) << k;
        EXPECT_EQ(inputs[k].event.kind, expected[k].first) << k;
        EXPECT_EQ(inputs[k].event.value, expected[k].second) << k;
    }
}

// -- golden replays: a play's end changes only with a rule change that means to move it

class GoldenReplayTest : public ReplayTest, public testing::WithParamInterface<ReplayBot::Plan> {};

TEST_P(GoldenReplayTest, EndsWhereItsEndFileSays) {
    const ReplayBot::Plan& plan = GetParam();
    const std::string replayPath = kReplayDir + plan.name + ".replay";
    const std::string endPath = kReplayDir + plan.name + ".end";
    // Only the presence of the variable counts, so setting it to 0 records as well.
    const bool recordGolden = std::getenv("M3_RECORD_GOLDEN") != nullptr;
    // An existing replay is never recorded again; to get a new one, delete the file first. The end
    // file, in contrast, is rewritten on every recording run.
    if (recordGolden && !std::filesystem::exists(replayPath)) {
        writeFile(replayPath, writeReplay(ReplayBot::record(plan, scene()).replay));
        // The bot leaves its board behind; the playback below must start from a fresh one.
        GameBase::clearInstance();
    }
    const ReplayReadResult read = readReplay(readFile(replayPath));
    ASSERT_TRUE(read.ok) << replayPath << ": " << read.error;
    const ReplayEnd end = playBack(read.replay);
    if (recordGolden) {
        writeFile(endPath, end.line() + "\n");
    }
    std::string expected = readFile(endPath);
    // Cuts the line break that was added on writing. If there is none, find gives npos and the
    // whole text is kept.
    expected = expected.substr(0, expected.find('\n'));
    // On a recording run this compares the end with the file just written from it, so only the
    // state check below can still object, for instance to a play that ran out of frames.
    EXPECT_EQ(end.line(), expected) << plan.name;
    EXPECT_EQ(end.state, STATE_ENDED);
}

// A play recorded in match3's window (--record; level 1, the first tutorial move dragged with
// the mouse) plays back headless to the end the window reached. It plays on the game's own
// assets, as in the window: the level windows and the tutorial's tip are built there.
class WindowRecordedReplayTest : public ReplayTest {
protected:
    // The base set-up comes first because it points the resource root at the test levels, which is
    // then replaced by the game's assets. The save paths must lead to the temporary directory
    // before the game data is loaded, so that the play neither reads nor changes a real save.
    void SetUp() override {
        ReplayTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(M3_ASSET_DIR);
        files->setSearchPaths(AppDelegate::searchPaths());
        files->setWritablePath(m_save.path());
        engine::KeyValueStore::getInstance()->setDataDirectory(m_save.path());
        DataManager::getInstance()->loadGameData();
        GameScene::addBoardSheets();
    }

private:
    // Destroyed with the fixture, after TearDown, so the directory is still there for the whole
    // test.
    testing_support::TempDir m_save;
};

// The bot cannot make this replay, so the file must exist even on a recording run, which rewrites
// only the end. With a single move recorded the play need not be over; a score above 0 shows that
// the move took effect, in place of a check for STATE_ENDED.
TEST_F(WindowRecordedReplayTest, EndsWhereTheWindowEnded) {
    const std::string name = "window_m1_seed5";
    const ReplayReadResult read = readReplay(readFile(kReplayDir + name + ".replay"));
    ASSERT_TRUE(read.ok) << read.error;
    const ReplayEnd end = playBack(read.replay);
    if (std::getenv("M3_RECORD_GOLDEN")) {
        writeFile(kReplayDir + name + ".end", end.line() + "\n");
    }
    std::string expected = readFile(kReplayDir + name + ".end");
    EXPECT_EQ(end.line(), expected.substr(0, expected.find('\n')));
    EXPECT_GT(end.score, 0) << "the recorded move scored in the window";
}

// The fields are name, level, seed, continues and tools: the second plan plays level 902 with seed
// 7, one continue and two tools. The name is also the file name, which BoardMasksTest reads too.
// Changing a seed or count has no effect while the old replay file exists.
INSTANTIATE_TEST_SUITE_P(Plays, GoldenReplayTest,
                         testing::Values(ReplayBot::Plan{"m901_seed1", 901, 1, 0, 0},
                                         ReplayBot::Plan{"m902_seed7_tools", 902, 7, 1, 2},
                                         ReplayBot::Plan{"m904_seed3_timed", 904, 3, 1, 0},
                                         ReplayBot::Plan{"m920_seed5_continue", 920, 5, 1, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
