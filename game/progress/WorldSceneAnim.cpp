// The world map's moving parts: the settings panel, the top bar's refresh with the energy
// count-down, and the unlock animation of a new level.

#include "Classes/TQAudioManager.h"
#include "Classes/TQSwallowsTouchesLayer.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/progress/CoinManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/WorldScene.h"

#include <algorithm>

namespace {

constexpr float kPanelMoveTime = 0.4f;
constexpr float kPanelSettleTime = 0.3f;
constexpr float kSwitchTime = 0.3f;
constexpr float kSwitchWait = 0.4f;
constexpr float kClosedPanelScaleY = 0.05f;

} // namespace

bool WorldScene::isSettingsOpen() const {
    return m_settingsPanel && m_settingsPanel->getScaleY() >= 0.5f;
}

void WorldScene::settingsButtonClicked(engine::Ref*) {
    if (m_settingsBusy || !m_settingsPanel) {
        return;
    }
    TQAudioManager::getInstance()->playEffect(CLICK_SOUND);
    m_settingsBusy = true;
    if (!isSettingsOpen()) {
        // Folded, the panel would show as a sliver beside the round button: it is hidden.
        m_settingsPanel->setVisible(true);
        m_settingsPanel->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::EaseBackOut::create(
                    engine::MoveBy::create(kPanelMoveTime, {0, SETTINGS_RISE})),
                engine::EaseBackOut::create(engine::ScaleTo::create(kPanelMoveTime, 1, 1))),
            engine::DelayTime::create(kPanelSettleTime),
            engine::CallFunc::create([this] { m_settingsBusy = false; })));
        for (engine::ui::Button* button : {m_soundButton, m_effectButton}) {
            if (button) {
                button->runAction(engine::Sequence::create(
                    engine::DelayTime::create(kSwitchWait), engine::Show::create(),
                    engine::EaseBackOut::create(engine::ScaleTo::create(kSwitchTime, 1))));
            }
        }
        return;
    }
    m_settingsPanel->runAction(engine::Sequence::create(
        engine::DelayTime::create(kPanelSettleTime),
        engine::Spawn::create(
            engine::EaseBackIn::create(engine::MoveBy::create(kPanelMoveTime, {0, -SETTINGS_RISE})),
            engine::EaseBackIn::create(
                engine::ScaleTo::create(kPanelMoveTime, 1, kClosedPanelScaleY))),
        engine::Hide::create(), engine::CallFunc::create([this] { m_settingsBusy = false; })));
    for (engine::ui::Button* button : {m_soundButton, m_effectButton}) {
        if (button) {
            button->runAction(engine::Sequence::create(
                engine::EaseBackIn::create(
                    engine::ScaleTo::create(kSwitchTime, SWITCH_CLOSED_SCALE)),
                engine::Hide::create(), engine::DelayTime::create(kSwitchWait)));
        }
    }
}

void WorldScene::packSettingButtons() {
    if (isSettingsOpen() && !m_settingsBusy) {
        settingsButtonClicked(nullptr);
    }
}

std::string WorldScene::recoveryText(int secondsRun) {
    return EnergyManager::countdownText(secondsRun);
}

void WorldScene::updatePowerAndCoin(float) {
    CoinManager* coins = CoinManager::getInstance();
    EnergyManager* energy = EnergyManager::getInstance();
    setText("CoinText", std::to_string(coins->getCurrentCoin()));
    setText("GemText", std::to_string(coins->getCurrentGem()));
    // Points regained while away are credited first, so a bar that has just filled up
    // shows "FULL" at once rather than a fresh count-down.
    const int secondsRun =
        energy->getPower() < energy->getMaxPower() ? energy->checkPowerRecovery() : 0;
    setText("EnergyText", std::to_string(energy->getPower()));
    setText("TimeText", energy->getPower() >= energy->getMaxPower() ? std::string("FULL")
                                                                    : recoveryText(secondsRun));
}

void WorldScene::openStageAnim() {
    const int level = m_levelManager->getUnlockedMaxLevel();
    if (m_levelManager->isUnlockShown() || level > LEVEL_COUNT) {
        // A request to go on from a level that unlocked nothing new (a replay) opens the
        // level after it; left set, it would fire after some later unlock instead.
        if (links().takeAutoNext && links().takeAutoNext()) {
            const int next = m_focusLevel + 1;
            if (m_focusLevel >= 1 && next <= std::min(level, LEVEL_COUNT)) {
                openLevel(next);
            }
        }
        return;
    }
    engine::ui::Button* button = getLevelButton(level);
    engine::ui::Button* previous = getLevelButton(level - 1);
    if (!button || !previous || !m_levelTipSprite) {
        m_levelManager->setUnlockShown(true);
        return;
    }
    TQSwallowsTouchesLayer* blocker = TQSwallowsTouchesLayer::create();
    blocker->setOpacity(0);
    addChild(blocker, UNLOCK_LAYER_TAG, UNLOCK_LAYER_TAG);
    m_levelManager->setUnlockShown(true);

    setButtonImage(button, LOCKED_IMAGE);
    engine::Node* label = getLevelLabel(level);
    engine::Node* foot = button->getChildByName("LevelFoot");
    for (engine::Node* node : {label, foot}) {
        if (node) {
            node->setVisible(false);
        }
    }

    const engine::Vec2 from = contentPosition(previous);
    const engine::Vec2 to = contentPosition(button);
    m_scrollView->jumpToPercentVertical(percentCentring(from.y));
    m_levelTipSprite->setPosition(from.x, from.y + TIP_RAISE);
    m_levelTipSprite->stopActionByTag(TIP_ACTION_TAG);
    const float percent = percentCentring(to.y);
    m_levelTipSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(UNLOCK_WAIT), engine::CallFunc::create([this, percent] {
            m_scrollView->scrollToPercentVertical(percent, UNLOCK_SCROLL_TIME, true);
        }),
        engine::MoveTo::create(UNLOCK_SCROLL_TIME, {to.x, to.y + TIP_RAISE}),
        engine::CallFunc::create([this, level] { levelFinishAction(level); })));
}

void WorldScene::levelFinishAction(int level) {
    if (engine::ui::Button* button = getLevelButton(level)) {
        setButtonImage(button, CURRENT_IMAGE);
        if (engine::Node* foot = button->getChildByName("LevelFoot")) {
            foot->setVisible(true);
        }
    }
    if (engine::Node* label = getLevelLabel(level)) {
        label->setVisible(true);
    }
    levelTipAction();
}

void WorldScene::levelTipAction() {
    if (links().takeAutoNext && links().takeAutoNext()) {
        openLevel(m_levelManager->getUnlockedMaxLevel());
    }
    removeChildByTag(UNLOCK_LAYER_TAG);
}
