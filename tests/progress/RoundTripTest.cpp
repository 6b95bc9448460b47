// A played sequence must come back exactly in a new process, and a process killed while it
// saves must come back in a state that was flushed: never a mix, never a reset.
#include "tests/progress/ProgressFixture.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using progress_test::gameState;
using progress_test::kNow;
using progress_test::ProgressTest;

namespace {

// A session of play: levels won and replayed, energy spent and recovered, coins earned and
// spent, tools used and rewarded, tutorial steps shown, switches flipped. Every step goes
// through the owners, which save through their call-backs.
void playSession(engine::TestClock* clock, int steps) {
    DataManager* data = DataManager::getInstance();
    for (int i = 1; i <= steps; ++i) {
        EnergyManager::getInstance()->costPower(1);
        clock->advance(200 + 37 * (i % 7));
        LevelManager::getInstance()->finishLevel(100 * i + 7, 1 + i % 3, i);
        if (i % 4 == 0) {
            LevelManager::getInstance()->finishLevel(100 * i + 90, 3, i - 2); // a better replay
        }
        data->getReward(1, 1);
        data->getReward(0, 25 + i);
        CoinManager::getInstance()->changeGemAmount(-1000, -1); // refused
        CoinManager::getInstance()->changeGemAmount(i % 5 == 0 ? 3 : 0, -1);
        if (ToolInfo* tool = data->getToolInfo(i % 6); tool->getHoldCount() > 0) {
            tool->addHoldCount(-1);
            data->saveToolInfos();
        }
        data->getReward(2 + (i + 3) % 6, 2);
        data->getToolInfo(i % 6)->setNewShowed(true);
        data->saveToolInfos();
        EnergyManager::getInstance()->checkPowerRecovery();
        if (i <= 12 && data->getHelpCountByStage(i) > 0) {
            data->setIfHelpShowed(0, true, i);
        }
        if (i % 3 == 0) {
            TQAudioManager::getInstance()->setSoundEffectOn(i % 2 == 0);
        }
        data->savePowerAndCoin();
    }
}

// Reads everything from `fd` until the writer closes it.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

TEST_F(ProgressTest, PlayedStateComesBackExactlyInANewProcess) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        startGame();
        playSession(m_clock, 30);
        const std::string state = gameState();
        (void)!write(pipeFds[1], state.data(), state.size());
        _exit(0);
    }
    close(pipeFds[1]);
    const std::string childState = readAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_FALSE(childState.empty());

    startGame();
    EXPECT_EQ(gameState(), childState);
    EXPECT_EQ(levels()->getUnlockedMaxLevel(), 31);
    EXPECT_EQ(levels()->getLevelBestScore(26), 2890); // the replay beat 2607
    EXPECT_EQ(levels()->getLevelBestScore(28), 2807);
    EXPECT_EQ(m_flushes, 0); // loading saves nothing
}

TEST_F(ProgressTest, KilledWhileSavingComesBackInAFlushedState) {
    constexpr int kSteps = 40;
    // Reference run in this process: every state that a completed flush put on the device.
    std::vector<engine::KeyValueStore::Entries> flushed;
    std::chrono::steady_clock::duration sessionTime{};
    {
        testing_support::TempDir reference;
        store()->setDataDirectory(reference.path());
        freshProcessAt(reference.path());
        data()->loadGameData();
        store()->setFlushHook([&flushed](engine::KeyValueStore::FlushStep step) {
            if (step == engine::KeyValueStore::FlushStep::DirectorySynced) {
                flushed.push_back(engine::KeyValueStore::getInstance()->entries());
            }
        });
        const auto start = std::chrono::steady_clock::now();
        playSession(m_clock, kSteps);
        sessionTime = std::chrono::steady_clock::now() - start;
        store()->setFlushHook(nullptr);
    }
    ASSERT_GT(flushed.size(), 100u);
    const auto maxDelay =
        std::chrono::duration_cast<std::chrono::microseconds>(sessionTime).count() + 1;

    std::mt19937 random(77);
    std::size_t latest = 0;
    for (int run = 0; run < 15; ++run) {
        SCOPED_TRACE(run);
        testing_support::TempDir dir;
        m_clock->setTime(kNow);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            freshProcessAt(dir.path());
            data()->loadGameData();
            bool told = false;
            store()->setFlushHook([&](engine::KeyValueStore::FlushStep step) {
                if (step == engine::KeyValueStore::FlushStep::DirectorySynced && !told) {
                    told = true;
                    char byte = 1;
                    (void)!write(ready[1], &byte, 1);
                }
            });
            playSession(m_clock, kSteps);
            pause(); // wait for the kill; a finished session is a valid outcome too
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % maxDelay));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        freshProcessAt(dir.path());
        const engine::KeyValueStore::Entries& onDevice = store()->entries();
        std::size_t match = flushed.size();
        for (std::size_t i = 0; i < flushed.size(); ++i) {
            if (flushed[i] == onDevice) {
                match = i;
                break;
            }
        }
        ASSERT_LT(match, flushed.size()) << "the device holds a state no flush wrote";
        latest = std::max(latest, match);
        data()->loadGameData();
        EXPECT_GE(levels()->getUnlockedMaxLevel(), 1);
    }
    // The kills landed at different points, not all before the first save.
    EXPECT_GT(latest, 0u);
}
