/*
 * Checks how the settings layer turns typed values and lists into entries of the key-value store
 * and back. The last argument of the getters and setters picks the path: false stores plain
 * values, true runs them through the XOR encoding. Setters change just the store; flush writes it
 * out, and a SaveBatch delays that until the outermost batch ends. freshProcess stands for a
 * restart, after which only flushed data can be expected.
 */
#include "Classes/TQDataManager.h"
#include "tests/classes/SettingsFixture.h"

using classes_test::LogCapture;
using classes_test::SettingsTest;

namespace {

// A settings layer of its own with the game's separator, over the shared store.
class Settings : public TQDataManager {
public:
    Settings() { setListSeparator("$$$"); }
};

} // namespace

TEST_F(SettingsTest, ListsAreJoinedWithASeparatorAfterEveryElement) {
    Settings settings;
    settings.setVectorForKey("ints", std::vector<std::int32_t>{3, 0, 12}, false);
    // The separator follows the last element too, since the reader takes an element only when a
    // separator ends it.
    EXPECT_EQ(store()->getStringForKey("ints"), "3$$$0$$$12$$$");
    settings.setVectorForKey("bools", std::vector<bool>{true, false}, false);
    EXPECT_EQ(store()->getStringForKey("bools"), "true$$$false$$$");
    settings.setVectorForKey("floats", std::vector<float>{0.5f, 1e6f, -2.25f}, false);
    EXPECT_EQ(store()->getStringForKey("floats"), "0.5$$$1e+06$$$-2.25$$$");
    settings.setVectorForKey("empty", std::vector<std::int32_t>{}, false);
    // The default "absent" is not returned, so an empty list is stored as an empty text under its
    // key and is not the same as a missing key.
    EXPECT_EQ(store()->getStringForKey("empty", "absent"), "");

    std::vector<std::int32_t> ints{99}; // appended to, not cleared
    settings.getVectorForKey("ints", ints, false);
    EXPECT_EQ(ints, (std::vector<std::int32_t>{99, 3, 0, 12}));
    std::vector<float> floats;
    settings.getVectorForKey("floats", floats, false);
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 1e6f, -2.25f}));
    std::vector<bool> bools;
    settings.getVectorForKey("bools", bools, false);
    EXPECT_EQ(bools, (std::vector<bool>{true, false}));
}

TEST_F(SettingsTest, StoredListTextsReadAsTheSeparatorRulesSay) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> ints;
        std::vector<std::string> texts;
    };
    // Reading stops at the first element that is empty or has no separator after it. So "1$$$2"
    // gives just 1, "$$$5$$$" gives nothing, and "7$$$$$$8$$$" stops after 7. A text that is no
    // number, like "a", still takes its place in the list, as 0.
    const Case cases[] = {
        {"3$$$0$$$12$$$", {3, 0, 12}, {"3", "0", "12"}},
        {"1$$$2", {1}, {"1"}},
        {"$$$5$$$", {}, {}},
        {"", {}, {}},
        {"7$$$$$$8$$$", {7}, {"7"}},
        {"a$$$-4$$$", {0, -4}, {"a", "-4"}},
    };
    Settings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store()->setStringForKey("list", c.text);
        // The lists are declared inside the loop because the getters append; values from one case
        // would otherwise show up in the next.
        std::vector<std::int32_t> ints;
        std::vector<std::string> texts;
        std::vector<float> floats;
        std::vector<bool> bools;
        settings.getVectorForKey("list", ints, false);
        settings.getVectorForKey("list", texts, false);
        settings.getVectorForKey("list", floats, false);
        settings.getVectorForKey("list", bools, false);
        EXPECT_EQ(ints, c.ints);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(floats.size(), c.ints.size());
        // None of these elements is the text "true", so each one reads as false, even "3".
        EXPECT_EQ(bools, std::vector<bool>(c.ints.size(), false));
    }
    std::vector<std::int32_t> absent;
    settings.getVectorForKey("no such key", absent, false);
    EXPECT_TRUE(absent.empty());

    LogCapture log;
    store()->setStringForKey("list", "1$$$x$$$");
    std::vector<std::int32_t> ints;
    settings.getVectorForKey("list", ints, false);
    // Elements are counted from 0, so "x" after "1" is element 1.
    EXPECT_TRUE(log.contains("\"list\"", "element 1 is not a number"));
}

TEST_F(SettingsTest, XorEncodingIsItsOwnInverseAndMayHoldZeroBytes) {
    Settings settings;
    const char key[] = "k3y";
    // The length is passed separately and leaves out the array's closing zero byte.
    settings.setXorKey(key, 3);
    const std::string text = "k3y-k3y-true";
    const std::string encoded = settings.encryptData(text);
    EXPECT_EQ(encoded.size(), text.size());
    // The text begins with the key itself, and a byte XORed with itself is 0, so the first three
    // encoded bytes are zero. Encoded values therefore need a length and cannot be handled as C
    // strings.
    EXPECT_EQ(encoded.substr(0, 3), std::string(3, '\0'));
    EXPECT_EQ(settings.decryptData(encoded), text);

    settings.setIntegerForKey("coins", -250, true);
    settings.setBoolForKey("music", true, true);
    settings.setFloatForKey("volume", 0.75f, true);
    settings.setVectorForKey("stars", std::vector<std::int32_t>{3, 1}, true);
    // Has to come before freshProcess, or the reader below would have no saved values to find.
    ASSERT_TRUE(settings.flush());
    freshProcess();

    Settings reader;
    // The reader needs the same key as the writer, because applying it a second time is what
    // restores the text.
    reader.setXorKey(key, 3);
    EXPECT_NE(store()->getStringForKey("coins"), "-250");
    EXPECT_EQ(reader.getIntegerForKey("coins", true), -250);
    EXPECT_TRUE(reader.getBoolForKey("music", true));
    EXPECT_EQ(reader.getFloatForKey("volume", true), 0.75f);
    std::vector<std::int32_t> stars;
    reader.getVectorForKey("stars", stars, true);
    EXPECT_EQ(stars, (std::vector<std::int32_t>{3, 1}));
    // The encoded path ignores defaults: an absent key decodes to empty text.
    EXPECT_EQ(reader.getIntegerForKeyWithDefault("absent", 42, true), 0);
    EXPECT_FALSE(reader.getBoolForKeyWithDefault("absent", true, true));
    EXPECT_EQ(reader.getStringForKeyWithDefault("absent", "d", true), "");
}

TEST_F(SettingsTest, PlainAccessGoesStraightToTheTypedStore) {
    Settings settings;
    settings.setIntegerForKey("game_coin", 40, false);
    settings.setBoolForKey("IsSoundEffectOn", false, false);
    // On the plain path a value keeps its own type in the store and is not turned into text.
    EXPECT_EQ(store()->entries().at("game_coin").type, engine::KeyValueStore::Type::Integer);
    EXPECT_EQ(store()->entries().at("IsSoundEffectOn").type, engine::KeyValueStore::Type::Bool);
    EXPECT_EQ(settings.getIntegerForKeyWithDefault("game_power", 8, false), 8);
    EXPECT_TRUE(settings.getBoolForKeyWithDefault("IsBackgroundMusicOn", true, false));
    // Without a default a missing plain switch reads off.
    EXPECT_FALSE(settings.getBoolForKey("IsBackgroundMusicOn", false));
    EXPECT_EQ(settings.getStringForKeyWithDefault("last_sign", "2010/10/10 10:10:10", false),
              "2010/10/10 10:10:10");
    EXPECT_EQ(m_flushes, 0); // no setter flushes
}

TEST_F(SettingsTest, ASaveBatchFlushesOnceWhenItsOutermostBatchEnds) {
    Settings settings;
    {
        TQDataManager::SaveBatch win(settings);
        settings.setIntegerForKey("UnlockLevelNum", 2, false);
        // Inside a batch flush reports success although nothing has been written yet; it just
        // marks that a save is due.
        EXPECT_TRUE(settings.flush());
        {
            // Closing this inner batch must not write, since the outer one is still open. The two
            // flush requests end up as a single write when "win" goes out of scope.
            TQDataManager::SaveBatch coins(settings);
            settings.setIntegerForKey("game_coin", 100, false);
            settings.flush();
        }
        EXPECT_EQ(m_flushes, 0) << "nothing reaches the device inside the batch";
    }
    EXPECT_EQ(m_flushes, 1);
    { TQDataManager::SaveBatch idle(settings); }
    EXPECT_EQ(m_flushes, 1) << "a batch without a save writes nothing";
    settings.flush();
    EXPECT_EQ(m_flushes, 2) << "outside a batch a flush is at once";

    freshProcess();
    // Both values come back after the restart, so the one write covered the changes made in the
    // inner and the outer batch.
    EXPECT_EQ(store()->getIntegerForKey("UnlockLevelNum", 0), 2);
    EXPECT_EQ(store()->getIntegerForKey("game_coin", 0), 100);
}
