#include "Classes/TQLangManager.h"
#include "ProgressFixture.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <string>

namespace {

// The shipped English texts as the default table, with the file state put back afterwards.
class TutorialTextsTest : public progress_test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_root = files->getResourceRoot();
        m_paths = files->getSearchPaths();
        files->setResourceRoot(M3_SOURCE_ASSET_DIR);
        files->setSearchPaths({});
        ASSERT_TRUE(
            TQLangManager::getInstance()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, true));
    }
    void TearDown() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_root);
        files->setSearchPaths(m_paths);
        ProgressTest::TearDown();
    }
    std::string m_root;
    std::vector<std::string> m_paths;
};

// Every tutorial step of every level that opens a tip window shows the text "guide_%d" of
// its tip + 1; a missing key would leave the layout's placeholder text on screen.
TEST_F(TutorialTextsTest, EveryTutorialTipHasItsText) {
    startGame();
    int tips = 0;
    for (int level = 1; level <= DataManager::kLevelCount; ++level) {
        for (int step = 0; step < data()->getHelpCountByStage(level); ++step) {
            HELP_INFO* info = data()->getHelpInfo(step, level);
            ASSERT_NE(info, nullptr);
            if (info->tipId >= 999) {
                continue; // no tip window
            }
            char key[32];
            std::snprintf(key, sizeof key, "guide_%d", info->tipId + 1);
            std::string text, font;
            EXPECT_TRUE(TQLangManager::getInstance()->getLocalStringAndFontName(key, text, font))
                << "level " << level << " step " << step << ": " << key;
            EXPECT_FALSE(text.empty()) << key;
            ++tips;
        }
    }
    EXPECT_GT(tips, 0);
}

} // namespace
