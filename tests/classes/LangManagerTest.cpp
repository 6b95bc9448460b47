/*
 * Checks how text keys resolve to a text and a font through the shared language manager. Each test
 * writes small JSON files into a temporary resource root, calls setLanguage to load them and then
 * looks keys up. The second argument of setLanguage picks the table: true loads the default one,
 * which backs up lookups that miss, and false loads the current one. The manager is a singleton
 * that outlives the fixture, so SetUp has to bring both tables to a known state before a test body
 * runs.
 */
#include "Classes/TQLangManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "only_default" has no counterpart in CHINESE, which forces a fallback to this table. The dotted
// keys try out font styles: "title2" is in the FontList and "unknownstyle" is not.
const char* const ENGLISH = R"({
  "FontList": {"default": "fonts/MergePro-Bold.ttf", "title2": "fonts/CarterOne.ttf"},
  "Resources": {"hello": "Hello", "only_default": "From English", "daytext3.title2": "Day 3",
                "day.unknownstyle": "Plain", "daytext4.title2.morning": "Day 4"}
})";
const char* const CHINESE = R"({
  "FontList": {"default": "zh.ttf"},
  "Resources": {"hello": "Ni hao"}
})";

// Language files in a temporary resource root; both tables reloaded from it.
class LangManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown must replace it before the fixture
        // and its m_log are destroyed.
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
        write("en-US", ENGLISH);
        // The file has to be written before this call, because a language whose file is missing
        // fails to load.
        lang()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, true);
        // Make the current slot English again, whatever an earlier test left in it.
        lang()->setLanguage(TQLangManager::LANGUAGE_CHINESE, false);
        lang()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, false);
        // Drops what the loads above logged, so a test sees just the messages it causes itself.
        m_log.clear();
    }
    void TearDown() override { engine::setLogSink({}); }

    // Replaces the file for a code such as "zh-CN" (langres/GameResources.zh-CN.json). The
    // manager's tables change only with a later setLanguage.
    void write(const std::string& code, const std::string& text) {
        testing_support::writeTextFile(m_dir.file("langres/GameResources." + code + ".json"), text);
    }
    static TQLangManager* lang() { return TQLangManager::getInstance(); }
    // Both fragments must occur in the same line, in either order. A file name in one message and
    // a reason in another do not count as a match.
    bool logHas(const std::string& a, const std::string& b) const {
        for (const auto& line : m_log) {
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    testing_support::TempDir m_dir;
    std::vector<std::string> m_log;
};

TEST_F(LangManagerTest, CurrentTableFirstThenDefaultWithThatTablesFonts) {
    write("zh-CN", CHINESE);
    ASSERT_TRUE(lang()->setLanguage(TQLangManager::LANGUAGE_CHINESE, false));
    std::string text, font;
    ASSERT_TRUE(lang()->getLocalStringAndFontName("hello", text, font));
    EXPECT_EQ(text, "Ni hao");
    EXPECT_EQ(font, "zh.ttf");
    ASSERT_TRUE(lang()->getLocalStringAndFontName("only_default", text, font));
    EXPECT_EQ(text, "From English");
    EXPECT_EQ(font, "fonts/MergePro-Bold.ttf") << "the fonts of the table the text came from";
    EXPECT_EQ(lang()->getLocalString("only_default"), "From English");
}

// The part after the first dot names the style: "daytext4.title2.morning" gives "title2" and the
// last part has no effect. A key without a style, or with one the FontList lacks, gets the
// "default" font.
TEST_F(LangManagerTest, FontStyleComesFromTheKey) {
    struct Case {
        const char* key;
        const char* font;
    };
    for (const Case& c : {Case{"daytext3.title2", "fonts/CarterOne.ttf"},
                          Case{"daytext4.title2.morning", "fonts/CarterOne.ttf"},
                          Case{"day.unknownstyle", "fonts/MergePro-Bold.ttf"},
                          Case{"hello", "fonts/MergePro-Bold.ttf"}}) {
        std::string text, font;
        ASSERT_TRUE(lang()->getLocalStringAndFontName(c.key, text, font)) << c.key;
        EXPECT_EQ(font, c.font) << c.key;
    }
}

TEST_F(LangManagerTest, UnknownKeyIsEmptyAndNotFound) {
    // Starting from "keep" shows that a failed lookup leaves the caller's text alone, whereas
    // getLocalString returns an empty string for the same key.
    std::string text = "keep", font = "keep";
    EXPECT_FALSE(lang()->getLocalStringAndFontName("no_such_key", text, font));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(lang()->getLocalString("no_such_key"), "");
}

TEST_F(LangManagerTest, LanguageWithoutAFileLeavesEnglish) {
    EXPECT_FALSE(lang()->setLanguage(2, false));
    EXPECT_EQ(lang()->getCurrentLanguage(), TQLangManager::LANGUAGE_ENGLISH);
    EXPECT_EQ(lang()->getCurrentLanguageCode(), "en-US");
    EXPECT_EQ(lang()->getLocalString("hello"), "Hello");
    // Language 2 yields an empty code, hence the two dots in a row in the file name.
    EXPECT_TRUE(logHas("langres/GameResources..json", "not found"));
}

TEST_F(LangManagerTest, MissingFileAfterAnotherLanguageReportsTheDefaultsCode) {
    write("zh-CN", CHINESE);
    // Moves the code away from "en-US" first; otherwise the check after the failed load would pass
    // even if the code were never reset.
    ASSERT_TRUE(lang()->setLanguage(TQLangManager::LANGUAGE_CHINESE, false));
    EXPECT_EQ(lang()->getCurrentLanguageCode(), "zh-CN");
    EXPECT_FALSE(lang()->setLanguage(2, false));
    EXPECT_EQ(lang()->getCurrentLanguage(), TQLangManager::LANGUAGE_ENGLISH);
    EXPECT_EQ(lang()->getCurrentLanguageCode(), "en-US");
    // Its tables stay as they were (Chinese); load English for the tests after this one.
    ASSERT_TRUE(lang()->setLanguage(TQLangManager::LANGUAGE_CHINESE, false));
    ASSERT_TRUE(lang()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, false));
}

TEST_F(LangManagerTest, BadFilesLeaveEnglishInPlaceAndNameTheReason) {
    struct Case {
        const char* content;
        const char* reason;
    };
    for (const Case& c :
         {Case{"{ not json", "not valid JSON"}, Case{"[1, 2]", "root is not an object"},
          Case{R"({"FontList": {}})", "no \"Resources\""},
          Case{R"({"Resources": []})", "no \"Resources\""}}) {
        // Two cases share the reason about "Resources", so a message kept from the earlier one
        // could satisfy the later check.
        m_log.clear();
        write("zh-CN", c.content);
        EXPECT_FALSE(lang()->setLanguage(TQLangManager::LANGUAGE_CHINESE, false)) << c.content;
        EXPECT_EQ(lang()->getLocalString("hello"), "Hello") << c.content;
        EXPECT_TRUE(logHas("GameResources.zh-CN.json", c.reason)) << c.content;

        // The same bad content is now offered to the default table, which must keep its earlier
        // texts as well.
        write("en-US", c.content);
        EXPECT_FALSE(lang()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, true)) << c.content;
        EXPECT_EQ(lang()->getLocalString("only_default"), "From English") << c.content;
        write("en-US", ENGLISH);
    }
}

TEST_F(LangManagerTest, AskingForTheCurrentLanguageAgainDoesNotReload) {
    // The new text is on disk, yet the call below succeeds without reading it, so "hello" keeps
    // its loaded value.
    write("en-US", R"({"Resources": {"hello": "Changed"}})");
    EXPECT_TRUE(lang()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, false));
    EXPECT_EQ(lang()->getLocalString("hello"), "Hello");
}

} // namespace
