// Power loss: a flush reports success only when the new file, its name and the folder holding
// it are durable. The store's file operations are recorded, so a missing or failed sync shows.
#include "tests/storage/RecordingFileOps.h"
#include "tests/storage/StoreTestSupport.h"

#include <sys/stat.h>

using engine::KeyValueStore;
using store_test::LogCapture;
using store_test::readFile;
using store_test::RecordingFileOps;
using store_test::StoreTest;

namespace {

int storedCoins(const std::string& bytes) {
    KeyValueStore::Entries entries;
    std::string reason;
    if (!KeyValueStore::decode(bytes, entries, reason) || !entries.count("game_coin")) {
        return -1;
    }
    return entries.at("game_coin").intValue;
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

TEST_F(StoreTest, FlushSyncsTheNewFileBeforeItsRenameAndTheFolderAroundIt) {
    store()->setIntegerForKey("game_coin", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("game_coin", 2);
    RecordingFileOps ops(m_dir.path());
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(ops.madeInOrder({"open settings.dat.tmp", "write settings.dat.tmp",
                                 "fsync settings.dat.tmp",
                                 "rename settings.dat.bak.link "
                                 "settings.dat.bak",
                                 "fsync .", "rename settings.dat.tmp settings.dat", "fsync ."}))
        << ::testing::PrintToString(ops.calls);
}

TEST_F(StoreTest, FirstFlushMakesTheNewDataFolderDurableInItsParents) {
    const std::string folder = m_dir.file("data/match3");
    store()->setDataDirectory(folder);
    EXPECT_FALSE(exists(folder)); // loading creates nothing
    store()->setIntegerForKey("game_coin", 1);
    RecordingFileOps ops(m_dir.path());
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(ops.madeInOrder({"mkdir data", "fsync .", "mkdir data/match3", "fsync data",
                                 "open data/match3/settings.dat.tmp"}))
        << ::testing::PrintToString(ops.calls);

    // A folder someone else created: its name is still synced into its parent, once.
    const std::string made = m_dir.file("made-by-host");
    ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
    store()->setDataDirectory(made);
    ops.calls.clear();
    ASSERT_TRUE(store()->flush());
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(ops.madeInOrder({"fsync .", "open made-by-host/settings.dat.tmp"}));
    EXPECT_EQ(ops.count("fsync ."), 1u) << ::testing::PrintToString(ops.calls);
}

struct FailedStep {
    const char* name;
    std::vector<std::string> failing; // the operations that fail ("op name #n": the n-th one)
    bool flushed;                     // what flush() returns
    int coinsOnDevice;                // in settings.dat right after
    int coinsInBackup;                // in settings.dat.bak right after
    const char* logged;               // part of a log line
};

void PrintTo(const FailedStep& step, std::ostream* out) {
    *out << step.name;
}

class FlushFailures : public StoreTest, public ::testing::WithParamInterface<FailedStep> {};

// The store held 1 coin (and before that 0); the flush of 2 coins meets a failure.
TEST_P(FlushFailures, AreReportedAndKeepTheValuesInMemory) {
    const FailedStep& c = GetParam();
    store()->setIntegerForKey("game_coin", 0);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("game_coin", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("game_coin", 2);
    LogCapture log;
    {
        RecordingFileOps ops(m_dir.path());
        ops.failing = c.failing;
        EXPECT_EQ(store()->flush(), c.flushed);
    }
    EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(storedCoins(readFile(mainFile())), c.coinsOnDevice);
    EXPECT_EQ(storedCoins(readFile(backupFile())), c.coinsInBackup);
    EXPECT_EQ(store()->getIntegerForKey("game_coin"), 2);
    EXPECT_FALSE(exists(m_dir.file(KeyValueStore::kTempName)));

    // The next flush that meets no failure saves the values kept in memory.
    ASSERT_TRUE(store()->flush());
    restart();
    EXPECT_EQ(store()->getIntegerForKey("game_coin"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FlushFailures,
    ::testing::Values(
        FailedStep{"TempSync",
                   {"fsync settings.dat.tmp"},
                   false,
                   1,
                   0,
                   "flush failed (cannot sync the temporary file)"},
        FailedStep{"FolderSyncBeforeRename",
                   {"fsync ."},
                   false,
                   1,
                   1,
                   "flush failed (cannot sync the data folder before the rename)"},
        FailedStep{"Rename",
                   {"rename settings.dat.tmp settings.dat"},
                   false,
                   1,
                   1,
                   "flush failed (cannot rename"},
        // The new file is in place, but a power cut could still bring the old one back.
        FailedStep{"FolderSyncAfterRename",
                   {"fsync . #2"},
                   false,
                   2,
                   1,
                   "flush failed (cannot sync the data folder after the rename)"},
        // Without hard links the backup is copied; a failed copy is logged, the flush holds.
        FailedStep{"BackupCopy",
                   {"link settings.dat settings.dat.bak.link", "open settings.dat.bak.new"},
                   true,
                   2,
                   0,
                   "cannot keep the previous copy as the backup"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreTest, FlushAfterARestartKeepsTheLoadedFileAsTheBackup) {
    store()->setIntegerForKey("game_coin", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("game_coin", 2);
    ASSERT_TRUE(store()->flush());
    restart();
    ASSERT_EQ(store()->getIntegerForKey("game_coin"), 2);

    store()->setIntegerForKey("game_coin", 3);
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(storedCoins(readFile(mainFile())), 3);
    EXPECT_EQ(storedCoins(readFile(backupFile())), 2); // the file the restart loaded
    EXPECT_FALSE(exists(m_dir.file(KeyValueStore::kDamagedName)));
    EXPECT_FALSE(exists(m_dir.file(KeyValueStore::kTempName)));
}

TEST_F(StoreTest, OversizedStoreFileIsRefusedUnreadAndTheBackupUsed) {
    store()->setIntegerForKey("game_coin", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("game_coin", 2);
    ASSERT_TRUE(store()->flush());
    // 2 GiB without writing them: a sparse file.
    ASSERT_EQ(::truncate(mainFile().c_str(), 2LL << 30), 0);
    LogCapture log;
    restart();
    EXPECT_TRUE(log.contains("settings.dat is damaged (larger than 16777216 bytes"))
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(store()->getIntegerForKey("game_coin"), 1);
}
