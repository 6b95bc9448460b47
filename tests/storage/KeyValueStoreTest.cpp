/*
 * Checks what the key-value store keeps across a restart, how it converts between types and how it
 * recovers from damaged files. Values set in memory reach the device only through flush(), and
 * restart() then loads them again. The recovery tests flush twice, so that the main file holds the
 * second state and the backup the first, then spoil a file and see which state comes back. A
 * LogCapture has to exist before the step whose messages it checks. The last test calls encode and
 * decode directly, without a store.
 */
#include "tests/storage/StoreTestSupport.h"

#include <climits>
#include <cstdio>
#include <sys/stat.h>

using engine::KeyValueStore;
using store_test::LogCapture;
using store_test::readFile;
using store_test::StoreTest;
using store_test::writeFile;

namespace {

// The length is given because a string built from the pointer alone would end at the first zero
// byte and be empty. The seven bytes put zeros at the start, in the middle and at the end.
const std::string kBinary("\x00\x01\xff\x00zz\x00", 7);

// Only the coins differ between calls, so their number tells which flush was loaded.
void writeSample(KeyValueStore* s, int coins) {
    s->setIntegerForKey("game_coin", coins);
    s->setBoolForKey("IsSoundEffectOn", false);
    s->setFloatForKey("volume", 0.25f);
    s->setStringForKey("blob", kBinary);
}

} // namespace

// Covers the ends of the integer range, a very small float, bytes that are not text, and a key
// containing the characters a plain key=value file would trip over.
TEST_F(StoreTest, EveryTypeSurvivesARestart) {
    store()->setIntegerForKey("negative", -42);
    store()->setIntegerForKey("min", INT_MIN);
    store()->setIntegerForKey("max", INT_MAX);
    store()->setBoolForKey("on", true);
    store()->setBoolForKey("off", false);
    store()->setFloatForKey("half", 0.5f);
    store()->setFloatForKey("tiny", -1.0e-30f);
    store()->setStringForKey("blob", kBinary);
    store()->setStringForKey("empty", "");
    store()->setStringForKey(std::string("key with spaces/and=signs").c_str(), "x");
    ASSERT_TRUE(store()->flush());

    restart();
    EXPECT_EQ(store()->getIntegerForKey("negative"), -42);
    EXPECT_EQ(store()->getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store()->getIntegerForKey("max"), INT_MAX);
    EXPECT_TRUE(store()->getBoolForKey("on"));
    // The default is the opposite of the stored value, so a lost key would show. The empty string
    // below is told from an absent key in the same way.
    EXPECT_FALSE(store()->getBoolForKey("off", true));
    EXPECT_EQ(store()->getFloatForKey("half"), 0.5f);
    // Compared exactly: a float must come back unchanged, not merely close.
    EXPECT_EQ(store()->getFloatForKey("tiny"), -1.0e-30f);
    EXPECT_EQ(store()->getStringForKey("blob"), kBinary);
    EXPECT_TRUE(store()->hasKey("empty"));
    EXPECT_EQ(store()->getStringForKey("empty", "default"), "");
    EXPECT_EQ(store()->getStringForKey("key with spaces/and=signs"), "x");
    // One entry for each of the ten keys set above, and nothing added by the store itself.
    EXPECT_EQ(store()->entries().size(), 10u);
}

TEST_F(StoreTest, AbsentKeysGiveTheDefaultAndUnflushedValuesAreGoneAfterARestart) {
    EXPECT_FALSE(store()->hasKey("game_coin"));
    EXPECT_EQ(store()->getIntegerForKey("game_coin", 8), 8);
    EXPECT_TRUE(store()->getBoolForKey("music", true));
    EXPECT_EQ(store()->getStringForKey("last_sign", "2010/10/10 10:10:10"), "2010/10/10 10:10:10");

    writeSample(store(), 5);
    ASSERT_TRUE(store()->flush());
    // These two changes stay in memory. The restart must drop both, the overwritten value as well
    // as the new key.
    store()->setIntegerForKey("game_coin", 99);
    store()->setIntegerForKey("never_flushed", 1);
    restart();
    EXPECT_EQ(store()->getIntegerForKey("game_coin"), 5);
    EXPECT_FALSE(store()->hasKey("never_flushed"));
}

// A value that cannot be converted exactly gives the caller's default and a log line naming the
// key, rather than a truncated number: "12abc" does not become 12, nor 3.5 become 3.
TEST_F(StoreTest, ReadingAnotherTypeConvertsOnlyWhenExact) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStore*)> put;
        int expectedInt; // read with default -7
        bool logged;
    };
    const std::vector<Case> cases = {
        {"integer text", [](KeyValueStore* s) { s->setStringForKey("k", "12"); }, 12, false},
        {"negative text", [](KeyValueStore* s) { s->setStringForKey("k", "-3"); }, -3, false},
        {"text with tail", [](KeyValueStore* s) { s->setStringForKey("k", "12abc"); }, -7, true},
        {"text out of range", [](KeyValueStore* s) { s->setStringForKey("k", "99999999999"); }, -7,
         true},
        {"empty text", [](KeyValueStore* s) { s->setStringForKey("k", ""); }, -7, true},
        {"whole float", [](KeyValueStore* s) { s->setFloatForKey("k", 4.0f); }, 4, false},
        {"fractional float", [](KeyValueStore* s) { s->setFloatForKey("k", 3.5f); }, -7, true},
        {"huge float", [](KeyValueStore* s) { s->setFloatForKey("k", 1e20f); }, -7, true},
        {"bool", [](KeyValueStore* s) { s->setBoolForKey("k", true); }, 1, false},
    };
    // Each case overwrites the same key, so the stored type changes from round to round, and a
    // fresh capture keeps one case's messages out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.put(store());
        EXPECT_EQ(store()->getIntegerForKey("k", -7), c.expectedInt);
        EXPECT_EQ(log.contains("\"k\""), c.logged);
    }

    store()->setIntegerForKey("n", 12);
    EXPECT_EQ(store()->getStringForKey("n"), "12");
    store()->setStringForKey("b", "maybe");
    LogCapture log;
    EXPECT_TRUE(store()->getBoolForKey("b", true));
    EXPECT_TRUE(log.contains("\"b\"", "not a bool"));
}

TEST_F(StoreTest, DamagedStoreFileFallsBackToThePreviousCopy) {
    writeSample(store(), 1);
    ASSERT_TRUE(store()->flush());
    writeSample(store(), 2);
    ASSERT_TRUE(store()->flush());
    const std::string good = readFile(mainFile());
    // Makes sure the cut at 10 bytes really shortens the file and that the index from the end is
    // valid.
    ASSERT_GT(good.size(), 20u);

    struct Damage {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    // Flips a single bit near the end and keeps the length, so the size checks pass and the
    // checksum has to find it.
    flipped[flipped.size() - 3] ^= 0x10;
    const std::vector<Damage> damages = {
        {"empty", "", "empty file"},
        {"cut in the header", good.substr(0, 10), "truncated header"},
        {"cut in the contents", good.substr(0, good.size() - 1), "truncated"},
        {"one bit flipped", flipped, "checksum mismatch"},
        {"trailing bytes", good + "x", "trailing bytes"},
        {"not ours", "[settings]\ngame_coin=100000\n", "not a settings file"},
    };
    // No flush happens in this loop, so the backup keeps the first state and every round must fall
    // back to 1 coin.
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        writeFile(mainFile(), damage.bytes);
        LogCapture log;
        restart();
        EXPECT_TRUE(log.contains("settings.dat", damage.reason));
        EXPECT_EQ(store()->getIntegerForKey("game_coin"), 1); // the previous flush
        EXPECT_EQ(store()->getStringForKey("blob"), kBinary);
    }
}

// A flush normally turns the current main file into the backup. After a damaged load that would
// replace the only good copy with garbage, so the damaged file must go to its own name instead.
TEST_F(StoreTest, FlushAfterADamagedLoadKeepsTheBackupAndSetsTheDamagedFileAside) {
    writeSample(store(), 1);
    ASSERT_TRUE(store()->flush());
    writeSample(store(), 2);
    ASSERT_TRUE(store()->flush());
    writeFile(mainFile(), "garbage");
    restart();
    ASSERT_EQ(store()->getIntegerForKey("game_coin"), 1);

    store()->setIntegerForKey("game_coin", 3);
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(readFile(m_dir.file(KeyValueStore::kDamagedName)), "garbage");
    // The backup is still the good copy, not the garbage.
    KeyValueStore::Entries backup;
    std::string reason;
    ASSERT_TRUE(KeyValueStore::decode(readFile(backupFile()), backup, reason)) << reason;
    // Still 1 coin, from the first flush: the state with 2 was lost with the main file, and 3 is
    // only in the new one.
    EXPECT_EQ(backup.at("game_coin").intValue, 1);
    restart();
    EXPECT_EQ(store()->getIntegerForKey("game_coin"), 3);
}

// First only the main file is gone and the backup is used; then both are unreadable and the store
// starts empty instead of failing.
TEST_F(StoreTest, MissingStoreFileUsesTheBackupAndBothDamagedStartEmpty) {
    writeSample(store(), 1);
    ASSERT_TRUE(store()->flush());
    writeSample(store(), 2);
    ASSERT_TRUE(store()->flush());
    std::remove(mainFile().c_str());
    {
        LogCapture log;
        restart();
        EXPECT_TRUE(log.contains("settings.dat is missing"));
        EXPECT_EQ(store()->getIntegerForKey("game_coin"), 1);
    }
    writeFile(mainFile(), "bad");
    writeFile(backupFile(), "bad too");
    LogCapture log;
    restart();
    EXPECT_TRUE(log.contains("settings.dat.bak", "damaged too"));
    EXPECT_TRUE(store()->entries().empty());
}

TEST_F(StoreTest, FlushThatCannotWriteReportsFailureAndKeepsValues) {
    // A regular file stands where a parent folder would be needed, so the data folder cannot be
    // created, whatever the user's permissions.
    const std::string blocker = m_dir.file("not-a-folder");
    writeFile(blocker, "x");
    store()->setDataDirectory(blocker + "/data");
    store()->setIntegerForKey("game_coin", 7);
    LogCapture log;
    EXPECT_FALSE(store()->flush());
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(store()->getIntegerForKey("game_coin"), 7);
}

TEST(StoreFormat, EncodeDecodeRoundTripAndRejectsForeignVersions) {
    KeyValueStore::Entries entries;
    entries["a"].type = KeyValueStore::Type::Integer;
    entries["a"].intValue = -5;
    // Both the key and the value contain zero bytes, so the format cannot rely on terminators.
    entries[std::string("b\0c", 3)].stringValue = kBinary;
    const std::string bytes = KeyValueStore::encode(entries);
    KeyValueStore::Entries decoded;
    std::string reason;
    ASSERT_TRUE(KeyValueStore::decode(bytes, decoded, reason)) << reason;
    EXPECT_EQ(decoded, entries);

    std::string otherVersion = bytes;
    // Changes only the version byte; the refusal must name the version, not report general damage.
    otherVersion[4] = 9;
    EXPECT_FALSE(KeyValueStore::decode(otherVersion, decoded, reason));
    EXPECT_EQ(reason, "unknown version");
}
