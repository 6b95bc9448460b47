// A process killed in the middle of a flush must leave the last completed flush on the device.
#include "tests/storage/StoreTestSupport.h"

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

using engine::KeyValueStore;
using Step = KeyValueStore::FlushStep;
using store_test::runInChild;
using store_test::StoreTest;

namespace {

// The state written by flush number n: values that can be told apart and checked for a mix.
void writeGeneration(KeyValueStore* s, int n) {
    s->setIntegerForKey("generation", n);
    s->setIntegerForKey("game_coin", n * 10);
    s->setStringForKey("LevelStar", std::string(static_cast<std::size_t>(n % 50) * 7, '3'));
    s->setStringForKey("blob", std::string(static_cast<std::size_t>(n % 13) + 1, '\0'));
    s->setBoolForKey("odd", n % 2 == 1);
}

// True when the store holds exactly the state of one generation.
::testing::AssertionResult holdsOneGeneration(KeyValueStore* s, int& generation) {
    generation = s->getIntegerForKey("generation", -1);
    const int n = generation;
    if (n < 0) {
        return ::testing::AssertionFailure() << "no generation: the store was reset";
    }
    if (s->getIntegerForKey("game_coin") != n * 10 ||
        s->getStringForKey("LevelStar") != std::string(static_cast<std::size_t>(n % 50) * 7, '3') ||
        s->getStringForKey("blob") != std::string(static_cast<std::size_t>(n % 13) + 1, '\0') ||
        s->getBoolForKey("odd") != (n % 2 == 1) || s->entries().size() != 5) {
        return ::testing::AssertionFailure() << "values of generation " << n << " are mixed";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(StoreTest, KillAtEachStepOfAFlushKeepsTheLastCompletedFlush) {
    struct Case {
        Step step;
        int expected; // generation on the device after the kill
    };
    const Case cases[] = {
        {Step::WriteStarted, 1}, {Step::HalfWritten, 1}, {Step::TempSynced, 1},
        {Step::BackupKept, 1},   {Step::Renamed, 2},     {Step::DirectorySynced, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        testing_support::TempDir dir;
        store()->setDataDirectory(dir.path());
        writeGeneration(store(), 1);
        ASSERT_TRUE(store()->flush());

        const int status = runInChild([&] {
            store()->setFlushHook([&](Step step) {
                if (step == c.step) {
                    raise(SIGKILL);
                }
            });
            writeGeneration(store(), 2);
            store()->flush();
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        store()->setDataDirectory(dir.path());
        int generation = 0;
        ASSERT_TRUE(holdsOneGeneration(store(), generation));
        EXPECT_EQ(generation, c.expected);

        // The game goes on: the next flush succeeds and is read back.
        writeGeneration(store(), 3);
        ASSERT_TRUE(store()->flush());
        store()->setDataDirectory(dir.path());
        ASSERT_TRUE(holdsOneGeneration(store(), generation));
        EXPECT_EQ(generation, 3);
    }
}

TEST_F(StoreTest, KillDuringTheFirstFlushLeavesAnEmptyStoreNotADamagedOne) {
    const int status = runInChild([&] {
        store()->setFlushHook([](Step step) {
            if (step == Step::HalfWritten) {
                raise(SIGKILL);
            }
        });
        writeGeneration(store(), 1);
        store()->flush();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    store_test::LogCapture log;
    restart();
    EXPECT_TRUE(store()->entries().empty());
    EXPECT_TRUE(log.lines().empty()); // a half-written temporary file is not a damaged store
}

TEST_F(StoreTest, KillAtRandomMomentsNeverLosesOrMixesFlushedState) {
    std::mt19937 random(20240611);
    int lastSeen = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            restart();
            int start = store()->getIntegerForKey("generation", 0);
            for (int n = start + 1;; ++n) {
                writeGeneration(store(), n);
                store()->flush();
                if (n == start + 1) {
                    char byte = 1;
                    (void)!write(ready[1], &byte, 1);
                }
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1); // one flush of this run completed
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        restart();
        int generation = 0;
        ASSERT_TRUE(holdsOneGeneration(store(), generation));
        EXPECT_GT(generation, lastSeen); // never older than a flush known to be complete
        lastSeen = generation;
    }
}
