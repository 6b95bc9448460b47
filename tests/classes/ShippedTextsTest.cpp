#include "Classes/TQLangManager.h"
#include "Classes/Utils/UIUtils.h"
#include "ClassesFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using K = UIUtils::ArgKind;

// A text key the screens look up, with the arguments it is formatted with (none for texts
// shown as they are) and the font it must be drawn with.
struct KeyCase {
    std::string key;
    std::vector<K> formatArgs;
    std::string font = "fonts/MergePro-Bold.ttf";
};

std::string numbered(const char* pattern, int n) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

std::vector<KeyCase> keysTheScreensUse() {
    std::vector<KeyCase> keys = {
        // HUD.
        {"level_title_text", {}},
        {"left_move_text", {}},
        {"left_time_text", {}},
        // Level start window and goal reminder.
        {"target_step", {}},
        {"target_time", {}},
        {"condition_gem_step", {}},
        {"condition_gem_time", {}},
        {"condition_score_step", {}},
        {"condition_score_time", {}},
        {"condition_collect_step", {}},
        // Continue offer.
        {"game_end_step_title", {}},
        {"game_end_time_title", {}},
        // Sharing a win: the score and the level, then the level.
        {"share_content", {K::INTEGER, K::INTEGER}},
        {"share_title", {}},
        {"share_description", {K::INTEGER}},
        {"share_url", {}},
        {"share_site_url", {}},
        {"share_site", {}},
        {"share_ext_info", {}},
        // The tip the score tool shows (shown unformatted).
        {"tips_2", {}},
    };
    // The tool descriptions of the tool buy window, tools 0..5.
    for (int tool = 0; tool < 6; ++tool) {
        keys.push_back({numbered("tool_des_%d", tool), {}});
    }
    // The booster tutorial of the level start window: tip 44 + position, key "guide_%d" of
    // tip + 1.
    for (int position = 0; position < 3; ++position) {
        keys.push_back({numbered("guide_%d", 44 + position + 1), {}});
    }
    // The daily sign-in days, drawn in the "title2" font.
    for (int day = 1; day <= 7; ++day) {
        keys.push_back({numbered("daytext%d.title2", day), {}, "fonts/CarterOne.ttf"});
    }
    return keys;
}

class ShippedTextsTest : public ClassesFixture {
protected:
    void SetUp() override {
        ClassesFixture::SetUp();
        // The shipped English file as the default table (the fallback of every lookup).
        ASSERT_TRUE(
            TQLangManager::getInstance()->setLanguage(TQLangManager::LANGUAGE_ENGLISH, true));
    }
};

TEST_F(ShippedTextsTest, EveryKeyTheScreensUseHasATextAndItsFont) {
    for (const KeyCase& c : keysTheScreensUse()) {
        SCOPED_TRACE(c.key);
        std::string text, font;
        ASSERT_TRUE(TQLangManager::getInstance()->getLocalStringAndFontName(c.key, text, font));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(font, c.font);
        if (!c.formatArgs.empty()) {
            EXPECT_TRUE(UIUtils::formatMatches(text, c.formatArgs)) << text;
        }
    }
}

} // namespace
