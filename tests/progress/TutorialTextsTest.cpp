#include "Classes/TQLangManager.h"
#include "ProgressFixture.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <string>

namespace {

// The shipped English texts as the default table.
class TutorialTextsTest : public progress_test::ProgressTest {
protected:
    void useShippedTexts() {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(M3_SOURCE_ASSET_DIR);
        files->setSearchPaths({});
        ASSERT_TRUE(
            TQLangManager::getInstance()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, true));
    }
};

// Every tutorial step of every level that opens a tip window shows the text "guide_%d" of
// its tip + 1; a missing key would leave the layout's placeholder text on screen.
TEST_F(TutorialTextsTest, EveryTutorialTipHasItsText) {
    startGame();
    useShippedTexts();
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
