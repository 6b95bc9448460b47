// The HUD's small animations: the sparkle a score pop-up sends to the score text, the goal
// jiggle and the combo display's bounce and fade.

#include "Classes/Utils/EffectUtils.h"
#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextAtlas.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameUtils.h"
#include "game/screens/GameUI.h"

#include <cstdio>

namespace {

// Plays short feedback for results decided elsewhere; no counter changes here. showScore calls
// showScoreEffect once its number is placed, and setComboNum writes the combo strings before
// animateCombo runs. The sparkle is a new sprite that removes itself, while goal icons and combo
// labels are reused, so a running action is respected or reset first.
constexpr int GOAL_JIGGLE_TAG = 1;

} // namespace

void GameUI::showScoreEffect(int cell) {
    if (!m_scoreText || !m_effectLayer) {
        return;
    }
    engine::Sprite* sparkle = engine::Sprite::create("score_effect_0.png");
    if (!sparkle) {
        return;
    }
    sparkle->setPosition(GameUtils::GetBlockPos(cell));
    m_effectLayer->addChild(sparkle);
    engine::Animation* frames = engine::Animation::create();
    for (int k = 0; k < 4; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "score_effect_%d.png", k);
        frames->addSpriteFrameWithFileName(name);
    }
    frames->setDelayPerUnit(0.1f);
    // The frame loop has no end of its own; it stops when RemoveSelf takes the sprite away after
    // the 0.5 s flight.
    sparkle->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    // MoveTo works in the parent's space and the score text hangs under another parent, so its
    // origin goes through world space.
    const engine::Vec2 target =
        m_effectLayer->convertToNodeSpace(m_scoreText->convertToWorldSpace({0, 0}));
    sparkle->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, target),
                                                engine::RemoveSelf::create()));
}

void GameUI::showWinConditionAnim(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_goalIcons.size())) {
        return;
    }
    engine::Sprite* icon = m_goalIcons[slot];
    // A jiggle still running is left to finish, so quick repeats don't stack.
    if (icon && icon->getNumberOfRunningActions() == 0) {
        EffectUtils::addNodeJogglingEffect(icon, GOAL_JIGGLE_TAG);
    }
}

void GameUI::animateCombo() {
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_comboNumber), static_cast<engine::Node*>(m_comboLabel)}) {
        if (!node) {
            continue;
        }
        node->stopAllActions();
        node->setOpacity(255);
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                 engine::FadeOut::create(0.8f)));
        node->setScale(1);
        // Runs beside the fade: the bounce ends at 0.6 s, when the fade, begun at 0.2 s, is half
        // done.
        node->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.1f, 1.15f), engine::ScaleTo::create(0.2f, 0.85f),
            engine::ScaleTo::create(0.2f, 1.08f), engine::ScaleTo::create(0.1f, 1.0f)));
    }
    if (m_comboBonus) {
        const AutoSceneSize* metrics = AutoSceneSize::getInstance();
        m_comboBonus->stopAllActions();
        m_comboBonus->setOpacity(255);
        // MoveBy is relative, so without this reset each combo would start higher than the last.
        m_comboBonus->setPosition(metrics->screenWidth - 160, metrics->screenHeight - 120);
        m_comboBonus->runAction(engine::Sequence::create(
            engine::Show::create(), engine::MoveBy::create(0.5f, {0, 30}), engine::Hide::create()));
        m_comboBonus->runAction(engine::FadeOut::create(0.5f));
    }
}
