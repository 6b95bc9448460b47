// The game scene driven as a player drives it: touches through its listener, frames stepped,
// the back key, and what the rules engine and the windows do in answer.

#include "game/screens/GameScene.h"
#include "Classes/TQAudioManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/GameUtils.h"
#include "game/board/Replay.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GamePause.h"
#include "game/screens/GameUI.h"
#include "game/screens/NormalTips.h"
#include "tests/screens/GameSceneFixture.h"
#include "tests/screens/TextGaps.h"

#include <algorithm>
#include <memory>

namespace {

// Plays levels on the built assets and checks the rules engine, the top panel, the tool bar and
// the windows after touches, back keys and stepped frames. play() builds the scene; tests that
// touch the board then call closeOpeningWindows(), because an open window keeps a level in play
// paused. The rules and the GameUI are reached through logic(), which works only while m_layer is
// set. A test that removes the layer itself has to clear m_layer, or TearDown would remove it
// again.
class GameSceneTest : public GameSceneFixture {};

TEST_F(GameSceneTest, AWindowPausesTheRulesOnTheNextFrameAndClosingItResumesThemAfter) {
    play(1);
    ASSERT_TRUE(stepUntil([] { return windows() > 0; }, 20));
    // The window count rises in one frame and the rules react in the next, hence one more step
    // before the state is read.
    step();
    EXPECT_EQ(logic()->m_state, STATE_PAUSED);

    closeOpeningWindows();
    EXPECT_EQ(logic()->m_state, STATE_PLAYING);
    backKey(); // no window: the pause window
    EXPECT_TRUE(logContains("[GameUI] open pause"));
    stepSeconds(0.8f);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(logic()->m_state, STATE_PAUSED);

    backKey(); // closes the pause window; the rules wait for its closing slide
    EXPECT_EQ(windows(), 0);
    step();
    // Two signs of a window differ here: getWindowCount() falls to 0 as soon as the back key is
    // handled, while hasWindowsShowed() stays true until the closing slide is over. The rules
    // follow the second, so a count of 0 does not yet mean that the level is running.
    ASSERT_TRUE(TQWindowsManager::getInstance()->hasWindowsShowed());
    EXPECT_EQ(logic()->m_state, STATE_PAUSED);
    ASSERT_TRUE(stepUntil([] { return !TQWindowsManager::getInstance()->hasWindowsShowed(); }, 2));
    step();
    EXPECT_EQ(logic()->m_state, STATE_PLAYING);
}

TEST_F(GameSceneTest, StatesOtherThanPlayingAreLeftAlone) {
    play(1);
    ASSERT_TRUE(stepUntil([] { return windows() > 0; }, 20));
    // Set by hand while a window is open, the very condition that turns STATE_PLAYING into
    // STATE_PAUSED. If the pausing overwrote this state too, a won level would go back into play
    // once the window closed.
    logic()->m_state = STATE_WON;
    step(3);
    EXPECT_EQ(logic()->m_state, STATE_WON);
}

TEST_F(GameSceneTest, BackKeyClosesOnlyTheTopWindow) {
    play(1);
    closeOpeningWindows();
    auto* windowsManager = TQWindowsManager::getInstance();
    windowsManager->showWindowWithCloseOthers(NormalTips::create(1, -1), false, true);
    stepSeconds(0.8f);
    windowsManager->showWindowWithCloseOthers(GamePause::create(), false, true);
    stepSeconds(0.8f);
    ASSERT_EQ(windows(), 2);
    backKey();
    EXPECT_EQ(windows(), 1);
    stepSeconds(0.5f);
    // Checked again half a second later, in case the same key press reached the tip with a delay.
    // The tip alone is enough to keep the rules paused.
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(logic()->m_state, STATE_PAUSED);
}

TEST_F(GameSceneTest, TheGuidedSwapDraggedWithTheMouseScores) {
    play(1);
    closeOpeningWindows();
    ASSERT_TRUE(logic()->m_guideActive);
    // Level 1's guide names a swap that scores, so the test takes its cells from there instead of
    // fixing cell numbers. Both are checked against 0 before GetBlockPos turns them into touch
    // points.
    const int from = logic()->m_guideCell;
    const int to = logic()->m_guideTarget;
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    touchBegan(GameUtils::GetBlockPos(from));
    touchMoved(GameUtils::GetBlockPos(to));
    touchEnded(GameUtils::GetBlockPos(to));
    EXPECT_TRUE(stepUntil([this] { return logic()->m_score > 0; }, 5)) << "the swap did not score";

    // The top panel follows: one move spent of level 1's 20, the score and its bar.
    stepUntil([this] { return logic()->isInCustomTime(); }, 10);
    // The score can go on rising while the board settles, so the text is compared with m_score
    // only once the board waits for the player again, plus one frame for the panel to show the
    // last value.
    step();
    GameUI* hud = logic()->getUI();
    ASSERT_NE(hud->getMovesText(), nullptr);
    EXPECT_EQ(hud->getMovesText()->getString(), "19");
    ASSERT_NE(hud->getScoreText(), nullptr);
    EXPECT_EQ(hud->getScoreText()->getString(), std::to_string(logic()->m_score));
    ASSERT_NE(hud->getGoalText(6), nullptr);
    EXPECT_EQ(hud->getGoalText(6)->getString(), "800") << "the score goal";
    ASSERT_NE(hud->getScoreBar(), nullptr);
    EXPECT_GT(hud->getScoreBar()->getPercent(), 0);
}

TEST_F(GameSceneTest, PauseButtonOfTheTopPanelOpensThePauseWindow) {
    play(1);
    closeOpeningWindows();
    engine::Node* pause = UIUtils::seekNodeByName(logic()->getUI()->getTopPanel(), "PauseButton");
    ASSERT_NE(pause, nullptr);
    tapNode(pause);
    EXPECT_TRUE(logContains("[GameUI] open pause"));
    stepSeconds(0.8f);
    EXPECT_EQ(windows(), 1);
}

TEST_F(GameSceneTest, ATouchTheRulesRefuseGetsNoMovedOrEndedCalls) {
    play(1);
    closeOpeningWindows();
    // The rules record every call they get: began, moved and ended.
    logic()->recordPlay(0);
    touchBegan(engine::Vec2(4, 4)); // off the board: refused
    touchMoved(GameUtils::GetBlockPos(40));
    touchEnded(GameUtils::GetBlockPos(40));
    step();
    const Replay* recorded = logic()->recordedPlay();
    ASSERT_NE(recorded, nullptr);
    ASSERT_EQ(recorded->inputs.size(), 1u) << "only the began call";
    EXPECT_EQ(recorded->inputs[0].event.kind, ReplayEventKind::TouchDown);

    // A claimed touch delivers all three.
    const int cell = logic()->m_guideCell;
    touchBegan(GameUtils::GetBlockPos(cell));
    touchMoved(GameUtils::GetBlockPos(cell));
    touchEnded(GameUtils::GetBlockPos(cell));
    step();
    recorded = logic()->recordedPlay();
    // One refused began call plus the three calls of the claimed touch: index 0 is the old
    // TouchDown, 1 the new one, 2 the move and 3 the end.
    ASSERT_EQ(recorded->inputs.size(), 4u);
    EXPECT_EQ(recorded->inputs[2].event.kind, ReplayEventKind::TouchMove);
    EXPECT_EQ(recorded->inputs[3].event.kind, ReplayEventKind::TouchUp);
}

TEST_F(GameSceneTest, ASecondLevelStartsOnAFreshBoard) {
    play(1);
    stepSeconds(3);
    GameBase* first = GameBase::getInstance();
    // A mark that would still show if level 1's count were carried over. The value is read back
    // through getInstance() and not through first, whose object may be gone with the layer.
    first->m_winCurrent[0] = 99;
    m_layer->removeFromParentAndCleanup(true);
    m_layer = nullptr;
    play(2);
    EXPECT_EQ(GameBase::getInstance()->m_winCurrent[0], 0);
}

} // namespace

namespace {

struct ToolBarCase {
    const char* name;
    int level;
    bool locked;
};

class GameSceneToolBarTest : public GameSceneTest,
                             public testing::WithParamInterface<ToolBarCase> {};

TEST_P(GameSceneToolBarTest, ButtonsAreLockedBelowTheirStageAndShowTheCountHeld) {
    const ToolBarCase& param = GetParam();
    for (int tool = 2; tool <= 4; ++tool) {
        // Tool 3 alone is held 0 times, so one pass covers both a shown and a hidden count. The
        // counts are set before play(), so the tool bar starts out with them.
        DataManager::getInstance()->getToolInfo(tool)->setHoldCount(tool == 3 ? 0 : 2);
        DataManager::getInstance()->getToolInfo(tool)->setNewShowed(!param.locked);
    }
    play(param.level);
    step(5);
    engine::Node* bar = logic()->getUI()->getToolBar();
    ASSERT_NE(bar, nullptr);
    for (int tool = 2; tool <= 4; ++tool) {
        SCOPED_TRACE(tool);
        engine::Node* node = bar->getChildByName("BTN_TOOL_BG_0" + std::to_string(tool));
        ASSERT_NE(node, nullptr);
        auto* button = UIUtils::seekNodeByName<engine::ui::Button>(node, "ToolButton");
        ASSERT_NE(button, nullptr);
        auto* count =
            UIUtils::seekNodeByName<engine::ui::Text>(node, "NumText_" + std::to_string(tool));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(UIUtils::seekNodeByName(node, "LockSprite")->isVisible(), param.locked);
        EXPECT_EQ(button->isTouchEnabled(), !param.locked);
        const bool held = tool != 3;
        // Locking wins over the count: on level 1 tools 2 and 4 are held twice, yet no number
        // shows. On level 12 tool 3, held 0 times, hides its number while its button still takes
        // touches.
        EXPECT_EQ(count->isVisible(), !param.locked && held);
        if (!param.locked && held) {
            EXPECT_EQ(count->getString(), "2");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GameSceneToolBarTest,
                         testing::Values(ToolBarCase{"Level1Locked", 1, true},
                                         ToolBarCase{"Level12Open", 12, false}),
                         [](const testing::TestParamInfo<ToolBarCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace

namespace {

TEST_F(GameSceneTest, ToolButtonRaisesTheMaskAndItsCancelButtonPutsTheToolBack) {
    for (int tool = 2; tool <= 4; ++tool) {
        DataManager::getInstance()->getToolInfo(tool)->setHoldCount(1);
        DataManager::getInstance()->getToolInfo(tool)->setNewShowed(true);
    }
    play(12);
    closeOpeningWindows();
    GameUI* hud = logic()->getUI();
    engine::Node* hammer = hud->getToolBar()->getChildByName("BTN_TOOL_BG_02");
    ASSERT_NE(hammer, nullptr);
    tapNode(UIUtils::seekNodeByName(hammer, "ToolButton"));
    step(40);
    ASSERT_TRUE(hud->isToolMaskShown());
    EXPECT_EQ(logic()->m_selectedTool, 2);
    // Only the board is cut out of the mask: one square per playable cell.
    auto* stencil = dynamic_cast<engine::DrawNode*>(hud->getToolMaskClip()->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_FALSE(stencil->getPrimitives().empty());

    engine::Node* cancel = UIUtils::seekNodeByName(hud->getToolMaskClip(), "ToolCancelButton");
    ASSERT_NE(cancel, nullptr);
    tapNode(cancel);
    step(30);
    EXPECT_FALSE(hud->isToolMaskShown());
    // A negative m_selectedTool means that no tool is chosen; 0 cannot serve for that, because it
    // is a tool number too.
    EXPECT_LT(logic()->m_selectedTool, 0);
    // One held before the tap and one after the cancel. Only the end result is checked, so this
    // holds whether the tool is taken at the tap or only on use.
    EXPECT_EQ(DataManager::getInstance()->getToolInfo(2)->getHoldCount(), 1) << "given back";
}

} // namespace

namespace {

TEST_F(GameSceneTest, ASecondComboRestartsTheBounceAndBringsTheBonusBack) {
    play(1);
    GameUI* hud = logic()->getUI();
    hud->setComboNum("2", "200");
    stepSeconds(0.3f);
    hud->setComboNum("3", "300");
    step();
    EXPECT_TRUE(hud->getComboLayer()->isVisible());
    EXPECT_EQ(hud->getComboText(), "3");
    // The bonus starts again below where the first one had risen to, and shows.
    engine::Node* bonus = nullptr;
    // The bonus is recognised by its z-order of 21 alone. If another child of the GameUI took 21
    // as well, the last one in the list would be checked instead, so the number has to stay
    // unique.
    for (engine::Node* child : hud->getChildren()) {
        if (child->getLocalZOrder() == 21) {
            bonus = child;
        }
    }
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->isVisible());
    // Measured one frame after the second combo; the 10 leaves room for what the bonus has risen
    // in that frame. A bonus going on from the height that 0.3 seconds had taken it to would lie
    // above this limit.
    EXPECT_LT(bonus->getPosition().y, AutoSceneSize::getInstance()->screenHeight - 120 + 10);
    stepSeconds(1.2f);
    EXPECT_FALSE(bonus->isVisible()) << "hidden once it has risen";
}

} // namespace

namespace {

TEST_F(GameSceneTest, TheGuideDarkensAroundItsSpotAndItsSkipButtonEndsIt) {
    play(1);
    ASSERT_TRUE(stepUntil([this] { return logic()->m_guideActive; }, 20));
    GameUI* hud = logic()->getUI();
    ASSERT_NE(hud->getGuideNode(), nullptr);
    engine::Node* arrow = UIUtils::seekNodeByName(hud->getGuideNode(), "ArrowPanel");
    ASSERT_NE(arrow, nullptr);
    // The arrow shows only for a guide cell of 1 or more, so cell 0 hides it just as a negative
    // one does.
    EXPECT_EQ(arrow->isVisible(), logic()->m_guideCell >= 1);
    engine::Node* skip = hud->getHudLayer()->getChildByName("SkipButton");
    ASSERT_NE(skip, nullptr);
    closeOpeningWindows();
    tapNode(skip);
    step(30);
    EXPECT_FALSE(logic()->m_guideActive);
    EXPECT_EQ(hud->getGuideNode(), nullptr);
    EXPECT_EQ(hud->getHudLayer()->getChildByName("SkipButton"), nullptr);
}

} // namespace

namespace {

TEST_F(GameSceneTest, TheLevelPlaysItsMusicAndLeavingItUnloadsTheComboSound) {
    auto backend = std::make_unique<engine::HeadlessAudioBackend>();
    // setAudioBackend() takes over the ownership, so a raw pointer is kept for reading the calls.
    // The backend goes in before play(), or the start of the music would be missed, and both audio
    // and the calls reference below are good only until the backend is replaced at the end.
    engine::HeadlessAudioBackend* audio = backend.get();
    engine::setAudioBackend(std::move(backend));
    play(1);
    EXPECT_EQ(audio->currentTrack(), "game_background.mp3");
    EXPECT_TRUE(audio->trackLoops());
    m_layer->removeFromParentAndCleanup(true);
    m_layer = nullptr;
    step();
    const auto& calls = audio->calls();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& call) {
                               return call.find("unloadEffect") != std::string::npos &&
                                      call.find("combo.mp3") != std::string::npos;
                           }),
              calls.end());
    engine::setAudioBackend(nullptr);
}

} // namespace

// The same text field serves both kinds of level: a plain number for a limit of moves, minutes and
// seconds for a limit of time, so 90 seconds read 01:30.
struct CounterCase {
    const char* name;
    int level;
    const char* counter;
};

class GameSceneCounterTest : public GameSceneFixture,
                             public testing::WithParamInterface<CounterCase> {};

TEST_P(GameSceneCounterTest, TheCounterShowsTheLevelsLimitFromTheFirstFrame) {
    play(GetParam().level);
    ASSERT_NE(logic()->getUI()->getMovesText(), nullptr);
    // play() has stepped a single frame by now, so the text must be right without waiting; a clock
    // that already read 01:29 would fail.
    EXPECT_EQ(logic()->getUI()->getMovesText()->getString(), GetParam().counter);
}

INSTANTIATE_TEST_SUITE_P(Limits, GameSceneCounterTest,
                         testing::Values(CounterCase{"Moves", 1, "20"},
                                         CounterCase{"Time", 6, "01:30"}),
                         [](const testing::TestParamInfo<CounterCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST_F(GameSceneTest, TheScoreGoalAndACollectionGoalShareTheTopRowWithoutCovering) {
    play(12); // a score goal of 3000 and one collection goal
    engine::Node* top = logic()->getUI()->getTopPanel();
    engine::Node* score = UIUtils::seekNodeByName(top, "ConditionScorePanel");
    engine::Node* goal = UIUtils::seekNodeByName(top, "ConditionPanel_1");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(goal, nullptr);
    ASSERT_TRUE(score->isVisible());
    ASSERT_TRUE(goal->isVisible());
    EXPECT_FALSE(UIUtils::seekNodeByName(top, "ConditionPanel_2")->isVisible());
    // Two places of the row: 460 / 3 apart, wider than either panel.
    EXPECT_FLOAT_EQ(score->getPositionX(), 313);
    // 460 / 3 is 153.3, and the two whole-number positions lie 153 apart: 466 - 313.
    EXPECT_FLOAT_EQ(goal->getPositionX(), 466);
    // Half of both widths added together is the distance at which two panels placed by their
    // centres just touch.
    EXPECT_GE(goal->getPositionX() - score->getPositionX(),
              (goal->getContentSize().width + score->getContentSize().width) / 2);
}

// -- the tools' animations at a cell and the bonus-time banner

// The children of `layer` that `show` adds.
template <class Show>
std::vector<engine::RefPtr<engine::Node>> added(engine::Node* layer, Show show) {
    // Copied before show() runs, because the layer's own list changes with it. These pointers are
    // only compared, never followed.
    const std::vector<engine::Node*> before(layer->getChildren().begin(),
                                            layer->getChildren().end());
    show();
    // RefPtr keeps each new node alive after the layer drops it, so the tests can still ask a
    // removed sprite for its parent and rotation. The order is that of the layer's children.
    std::vector<engine::RefPtr<engine::Node>> added;
    for (engine::Node* child : layer->getChildren()) {
        if (std::find(before.begin(), before.end(), child) == before.end()) {
            added.emplace_back(child);
        }
    }
    return added;
}

// Member pointers let one test body cover the three tools: show starts the animation at a cell,
// and layer gives the parent to watch, since the cross is added to another layer than the hammer
// and the wand.
struct ToolAnimCase {
    const char* name;
    void (GameUI::*show)(int);
    engine::Node* (GameUI::*layer)() const;
    engine::Vec2 offset; // from the cell's centre
    float startRotation;
    float endRotation;
    float seconds; // until it is removed
};

class GameSceneToolAnimTest : public GameSceneTest,
                              public testing::WithParamInterface<ToolAnimCase> {};

TEST_P(GameSceneToolAnimTest, ShowsAtTheCellTurnsAndIsRemovedWhenDone) {
    const ToolAnimCase& c = GetParam();
    play(12);
    step();
    GameUI* hud = logic()->getUI();
    const auto sprites = added((hud->*c.layer)(), [&] { (hud->*c.show)(40); });
    ASSERT_EQ(sprites.size(), 1u);
    engine::Node* sprite = sprites.front().get();
    EXPECT_EQ(sprite->getPosition(), GameUtils::GetBlockPos(40) + c.offset);
    EXPECT_FLOAT_EQ(sprite->getRotation(), c.startRotation);
    // The two waits close in on the removal from both sides. For the hammer, with 0.2 seconds, the
    // sprite must still be there at 0.15 and gone at 0.25.
    stepSeconds(c.seconds - 0.05f);
    EXPECT_NE(sprite->getParent(), nullptr) << "removed early";
    stepSeconds(0.1f);
    EXPECT_EQ(sprite->getParent(), nullptr) << "still shown";
    // Read after the removal, when the rotation stays at its last value. The hammer turns by 80,
    // from 50 to -30, the wand by a full 360, from 50 to -310, and the cross not at all.
    EXPECT_NEAR(sprite->getRotation(), c.endRotation, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, GameSceneToolAnimTest,
    testing::Values(
        ToolAnimCase{
            "Hammer", &GameUI::showHammerAnim, &GameUI::getHudLayer, {50, 0}, 50, -30, 0.2f},
        ToolAnimCase{
            "Wand", &GameUI::showMagicAnim, &GameUI::getHudLayer, {20, -20}, 50, -310, 0.5f},
        ToolAnimCase{"Cross", &GameUI::showXAnim, &GameUI::getCrossLayer, {0, 0}, 0, 0, 0.9f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameSceneTest, TheBonusTimeBannerFlashesThenShowsForASecond) {
    play(12);
    step();
    GameUI* hud = logic()->getUI();
    const auto sprites = added(hud->getEffectLayer(), [hud] { hud->bonusTimeEffect(); });
    // The indexes below follow the order of the layer's children, so a further sprite or another
    // order among these three would shift what each check looks at.
    ASSERT_EQ(sprites.size(), 3u); // background, flash, title
    EXPECT_FLOAT_EQ(sprites[1]->getScale(), 1.5f);
    EXPECT_FALSE(sprites[0]->isVisible());
    EXPECT_FALSE(sprites[2]->isVisible());
    stepSeconds(0.15f);
    EXPECT_EQ(sprites[1]->getParent(), nullptr) << "the flash stays";
    EXPECT_TRUE(sprites[0]->isVisible());
    EXPECT_TRUE(sprites[2]->isVisible());
    EXPECT_FLOAT_EQ(sprites[0]->getScaleY(), 2) << "the banner opens";
    stepSeconds(1.0f);
    EXPECT_EQ(sprites[0]->getParent(), nullptr);
    EXPECT_EQ(sprites[2]->getParent(), nullptr);
}

TEST_F(GameSceneTest, TheTopPanelTextsAreOutlinedWhiteAndSetCloserWithTheirWordsApart) {
    play(12);
    engine::Node* top = logic()->getUI()->getTopPanel();
    // name, outline width, the spacing written for the text (the layout's is 0)
    const std::vector<std::tuple<const char*, int, float>> styles{
        {"LevelTitleText", 3, -5}, {"LevelNumText", 3, -5}, {"MoveTitleText", 2, -4},
        {"MoveNumText", 4, -4},    {"GemText", 2, -4},      {"TargetText", 2, -4}};
    for (const auto& [name, width, written] : styles) {
        SCOPED_TRACE(name);
        auto* text = UIUtils::seekNodeByName<engine::ui::Text>(top, name);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getOutlineSize(), width);
        EXPECT_EQ(text->getColor(), engine::Color3B::WHITE);
        // Set close: neighbouring letters' outlines still overlap, but by less than the
        // written spacing would make them.
        const float outlines = 2.0f * static_cast<float>(width);
        // For LevelTitleText, outlined 3 wide, the spacing has to lie between -5 and 6, both ends
        // excluded; for MoveNumText, outlined 4 wide, between -4 and 8.
        EXPECT_LT(text->getLetterSpacing(), outlines);
        EXPECT_GT(text->getLetterSpacing(), written);
        // Between two words the outlines of the letters either side leave a third of a space
        // open ("Target score" read as one word when they met).
        const WordGap gap = wordGap(*text);
        // With a space 12 wide, for example, at least 4 of it has to stay open.
        EXPECT_GE(gap.open, gap.space / 3) << "spacing " << text->getLetterSpacing();
    }
}
