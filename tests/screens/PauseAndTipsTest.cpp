/*
 * Checks the pause window, the plain text tip and the guide tip: their switches, call-backs, texts
 * and layout. The tests build on WindowFixture, which loads the game data and gathers analytics
 * lines in m_events. A typical test creates a window, sets its call-backs, opens it, taps a button
 * by node name, and calls finishClosing() before it checks what closing brings about. The layout
 * tests measure guide tips that are created but not opened. For them everyTip() gathers the tips
 * from the level data, and boxIn() brings nodes with different parents into one coordinate space.
 */
#include "Classes/TQAudioManager.h"
#include "Classes/TQLangManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GameHelpMaskTips.h"
#include "game/screens/GamePause.h"
#include "game/screens/NormalTips.h"
#include "tests/screens/WindowFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PauseWindowTest : public WindowFixture {
protected:
    // Reads a switch's state from the picture its button shows. `name` must be a Button of this
    // window, because the result of the cast is used without a check.
    std::string image(GamePause* window, const char* name) {
        return dynamic_cast<engine::ui::Button*>(child(window, name))->getNormalTextureName();
    }
    static TQAudioManager* audio() { return TQAudioManager::getInstance(); }
};

TEST_F(PauseWindowTest, SwitchesFollowTheAudioManagerAndToggleBack) {
    audio()->setSoundEffectOn(false); // changed elsewhere before the window opened
    GamePause* window = GamePause::create();
    open(window);
    // Nothing here turns the music on, so this expects it to be on from the start. Only the
    // effects were changed, which shows that the two switches are read separately.
    EXPECT_EQ(image(window, "SoundButton"), GamePause::MUSIC_ON);
    EXPECT_EQ(image(window, "EffectButton"), GamePause::EFFECTS_OFF);
    tapButton(window, "SoundButton");
    EXPECT_FALSE(audio()->isBackgroundMusicOn());
    EXPECT_EQ(image(window, "SoundButton"), GamePause::MUSIC_OFF);
    tapButton(window, "SoundButton");
    EXPECT_TRUE(audio()->isBackgroundMusicOn());
    EXPECT_EQ(image(window, "SoundButton"), GamePause::MUSIC_ON);
    tapButton(window, "EffectButton");
    EXPECT_TRUE(audio()->isSoundEffectOn());
    EXPECT_EQ(image(window, "EffectButton"), GamePause::EFFECTS_ON);
    EXPECT_TRUE(isShowing(window));
}

TEST_F(PauseWindowTest, HomeLogsTheLevelAndRunsAfterClosing) {
    loadLevel(7);
    GamePause* window = GamePause::create();
    CallCounter home, retry;
    window->m_homeCallback = home.callback();
    window->m_retryCallback = retry.callback();
    open(window);
    tapButton(window, "HomeButton");
    // The tap only starts the closing; the home call-back must wait until the window is gone.
    EXPECT_EQ(home.calls, 0);
    finishClosing();
    EXPECT_EQ(home.calls, 1);
    EXPECT_EQ(retry.calls, 0);
    // The fixture writes an event as its name followed by " key=value" for each parameter, so this
    // is the event GameReturnHome with Level 7, the level loaded above.
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "GameReturnHome Level=7"),
              m_events.end());
}

TEST_F(PauseWindowTest, ButtonsWithoutCallBacksStillClose) {
    for (const char* button : {"RestartButton", "HomeButton", "CloseButton"}) {
        // Each button closes its window, so every round needs a new one. No call-back is set, so
        // the tap must cope with empty ones.
        GamePause* window = GamePause::create();
        open(window);
        tapButton(window, button);
        finishClosing();
        EXPECT_FALSE(isShowing(window)) << button;
    }
}

class TipWindowTest : public WindowFixture {};

TEST_F(TipWindowTest, TipTextUnformattedAndTheBackgroundFollowsIt) {
    NormalTips* window = NormalTips::create(2, -1);
    ASSERT_NE(window, nullptr);
    open(window);
    auto* label = dynamic_cast<engine::ui::Text*>(child(window, "label"));
    EXPECT_EQ(label->getString(), TQLangManager::getInstance()->getLocalString("tips_2"));
    // The background is 200 higher than the text, and the close button hangs 69 below the top
    // edge, measured from the middle. A label 100 high gives h = 300 and the button at y = 81.
    float h = label->getContentSize().height + 200;
    EXPECT_FLOAT_EQ(child(window, "bg")->getContentSize().height, h);
    EXPECT_FLOAT_EQ(child(window, "bg")->getContentSize().width, 568);
    EXPECT_FLOAT_EQ(child(window, "btn_close")->getPositionY(), h / 2 - 69);
    EXPECT_EQ(window->getOpenAnim(), WINDOW_ANIM_RIGHT);
    tapButton(window, "btn_close");
    finishClosing();
    EXPECT_FALSE(isShowing(window));
}

class GuideTipTest : public WindowFixture {};

TEST_F(GuideTipTest, PictureGrowsTheWindowAndMovesTheOkButtonDown) {
    // Both windows show tip 0 and have an OK button, but they differ in style and picture; -1
    // stands for no picture. Neither is opened, since the layout is already done by create().
    GameHelpMaskTips* plain = GameHelpMaskTips::create(0, 0, -1, true);
    GameHelpMaskTips* pictured = GameHelpMaskTips::create(0, 1, 1, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pictured, nullptr);
    // The extra height is the picture plus a margin of 15, so 135 in all. The OK button must move
    // down by the full amount, not by half of it.
    const float grow = 120 + 15; // guide pictures are 120 high
    EXPECT_FLOAT_EQ(child(pictured, "BgImage")->getContentSize().height,
                    child(plain, "BgImage")->getContentSize().height + grow);
    EXPECT_FLOAT_EQ(child(pictured, "OkButton")->getPositionY(),
                    child(plain, "OkButton")->getPositionY() - grow);
    EXPECT_EQ(plain->getOpenAnim(), WINDOW_ANIM_TOP);
    EXPECT_EQ(pictured->getOpenAnim(), WINDOW_ANIM_RIGHT);
    auto* text = dynamic_cast<engine::ui::Text*>(child(plain, "GuideText"));
    // The language keys count from 1 while tip ids count from 0, so tip 0 reads "guide_1".
    EXPECT_EQ(text->getString(), TQLangManager::getInstance()->getLocalString("guide_1"));
}

TEST_F(GuideTipTest, OkRunsTheOpenersCallBackAndTheWindowStaysOpen) {
    GameHelpMaskTips* window = GameHelpMaskTips::create(3, 0, -1, true);
    CallCounter ok;
    window->setOnOk(ok.callback());
    open(window);
    tapButton(window, "OkButton");
    // The call-back runs on the tap itself. Unlike the pause window's home button, OK does not
    // close the window, which is checked after the time a closing would take.
    EXPECT_EQ(ok.calls, 1);
    finishClosing();
    EXPECT_TRUE(isShowing(window));

    GameHelpMaskTips* silent = GameHelpMaskTips::create(3, 0, -1, true);
    open(silent);
    tapButton(silent, "OkButton"); // no call-back: nothing happens
    finishClosing();
    EXPECT_TRUE(isShowing(silent));
}

// The purple frame of the card picture "ui/window_bg_small.png".
constexpr float CARD_FRAME = 20;

// The box of a node in the coordinates of the window's content.
engine::Rect boxIn(engine::Node* content, engine::Node* node) {
    // Two opposite corners go through world space, so the parents' positions and scales are taken
    // into account. They are given in the node's own coordinates, where (0, 0) is the lower left
    // corner whatever the anchor point. A rotated node would not fit such an axis-aligned box.
    const engine::Vec2 low = content->convertToNodeSpace(node->convertToWorldSpace({0, 0}));
    const engine::Vec2 high = content->convertToNodeSpace(
        node->convertToWorldSpace({node->getContentSize().width, node->getContentSize().height}));
    return {low, {high.x - low.x, high.y - low.y}};
}

// Every tip the game opens: the tutorial steps of every level, and the three boosters of the
// start window.
struct Tip {
    int tipId, tipStyle, tipPicture;
    bool showOkButton;
};

// Walks the help steps of levels 1 to kLevelCount and then adds the boosters. The game data must
// be loaded first, as the fixture's SetUp() does. A tip used by several steps is listed once for
// each of them.
std::vector<Tip> everyTip() {
    std::vector<Tip> tips;
    DataManager* data = DataManager::getInstance();
    for (int level = 1; level <= DataManager::kLevelCount; ++level) {
        for (int step = 0; step < data->getHelpCountByStage(level); ++step) {
            const HELP_INFO* info = data->getHelpInfo(step, level);
            // A step may have no info, and ids from 999 up are left out of the list.
            if (info && info->tipId < 999) {
                tips.push_back({info->tipId, info->tipStyle, info->tipPicture, info->showOkButton});
            }
        }
    }
    for (int booster = 0; booster < 3; ++booster) {
        // The boosters have the ids 44, 45 and 46, with no picture and no OK button.
        tips.push_back({44 + booster, 0, -1, false});
    }
    return tips;
}

TEST_F(GuideTipTest, EveryTipsTextFitsItsCardAboveThePictureAndTheOkButton) {
    engine::ui::FontLibrary* fonts = engine::ui::FontLibrary::getInstance();
    const std::vector<Tip> tips = everyTip();
    // Without a lower limit, an empty list would let the loop below pass with nothing checked.
    EXPECT_GE(tips.size(), 40u);
    for (const Tip& tip : tips) {
        SCOPED_TRACE("tip " + std::to_string(tip.tipId));
        GameHelpMaskTips* window =
            GameHelpMaskTips::create(tip.tipId, tip.tipStyle, tip.tipPicture, tip.showOkButton);
        ASSERT_NE(window, nullptr);
        engine::Node* content = window->getContentNode();
        auto* text = dynamic_cast<engine::ui::Text*>(child(window, "GuideText"));
        ASSERT_NE(text, nullptr);
        // Wraps the text at the width of its area, with the label's own font, size and letter
        // spacing, so the height is that of the lines as laid out.
        const engine::ui::TextMetrics lines =
            fonts->measure(text->getFontPath(), text->getFontSize(), text->getString(),
                           text->getLetterSpacing(), text->getTextAreaSize().width);
        EXPECT_LE(lines.size.height, text->getTextAreaSize().height)
            << lines.lines.size() << " lines";
        // The text inside the card's frame, written from the top of its box; the picture and
        // the OK button below the lines.
        const engine::Rect card = boxIn(content, child(window, "BgImage"));
        const engine::Rect words = boxIn(content, text);
        const float wordsEnd = words.getMaxY() - lines.size.height;
        EXPECT_LE(words.getMaxY(), card.getMaxY() - CARD_FRAME);
        // Tips without a picture have no such node, and the check is skipped for them.
        if (engine::Node* picture = child(window, "GuidePicture")) {
            EXPECT_LE(boxIn(content, picture).getMaxY(), wordsEnd) << "picture over the text";
        }
        engine::Node* ok = child(window, "OkButton");
        if (ok->isVisible()) {
            const engine::Rect button = boxIn(content, ok);
            // The button may reach into the frame, but only by half its width: at least 10 of the
            // 20 stay free below it.
            EXPECT_GE(button.getMinY(), card.getMinY() + CARD_FRAME / 2);
            EXPECT_LE(button.getMaxY(), wordsEnd);
        }
    }
}

TEST_F(GuideTipTest, WithoutOkButtonThereIsNothingToTap) {
    GameHelpMaskTips* window = GameHelpMaskTips::create(3, 0, -1, false);
    open(window);
    EXPECT_FALSE(child(window, "OkButton")->isVisible());
}

} // namespace
