// The HUD's top panel: level number, score bar with its three stars, the goals and the moves
// or time counter, built from "GameUp.csb" and refreshed every frame by the rules engine.

#include "Classes/Utils/EffectUtils.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"
#include "game/screens/WindowParts.h"

#include <cstdio>

namespace {

// Index of the score goal in the win arrays. It has a panel of its own and is left out of the
// collection goals.
constexpr int SCORE_SLOT = 6;
// The layout's panels ConditionPanel_1 to ConditionPanel_4; collection goals beyond the fourth get
// no panel.
constexpr int GOAL_PANELS = 4;
// Lets showConditions stop a running jiggle before it starts the next.
constexpr int SCORE_JIGGLE_TAG = 1001;
// A mark sits this far from the panel's left edge plus its star's share of the bar.
constexpr float STAR_MARK_LEFT = 170;

engine::ui::Text* textIn(engine::Node* root, const char* name) {
    return UIUtils::seekNodeByName<engine::ui::Text>(root, name);
}

// Accepts a null text, and leaves an unchanged one alone because showConditions calls it again and
// again with the same value.
void setText(engine::ui::Text* text, const std::string& value) {
    if (text && text->getString() != value) {
        text->setString(value);
    }
}

// The HUD's outlined text: the colour the layout gave the text stays its text colour, the
// node's own tint turns white, a white outline of `width` is added and the outlined letters
// move `spacing` closer (negative) or apart (UIUtils::outlineText).
engine::ui::Text* outlined(engine::ui::Text* text, int width, float spacing) {
    if (text) {
        text->setColor(engine::Color3B::WHITE);
        UIUtils::outlineText(text, engine::Color4B::WHITE, width, spacing);
    }
    // Returned even when null, so that calls can be nested inside setText and setTextWithKey.
    return text;
}

} // namespace

// Builds the panel once and caches the nodes that showConditions updates later. m_hudLayer must
// exist, and m_starMarks must be filled beforehand, since the stars are placed only here. A
// missing part is skipped; without BasePanel nothing but the pause button is set up.
void GameUI::buildTopPanel() {
    m_topPanel = engine::ui::LayoutReader::load("GameUp.csb");
    if (!m_topPanel) {
        engine::log("[GameUI] top panel layout missing");
        return;
    }
    m_hudLayer->addChild(m_topPanel, 1);
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    window_parts::bindButton(m_topPanel, "PauseButton", [this](engine::Ref*) {
        if (m_pauseCallback) {
            // Runs a copy, so the function stays alive while it executes even if the call replaces
            // or clears m_pauseCallback.
            Callback pause = m_pauseCallback;
            pause();
        }
    });
    engine::Node* panel = UIUtils::seekNodeByName(m_topPanel, "BasePanel");
    if (!panel) {
        engine::log("[GameUI] top panel without BasePanel");
        return;
    }
    // The panel's origin lies on the screen's top edge, so its content hangs below it at negative
    // y, as the goal panels do at -90.
    panel->setPosition(0, metrics->screenHeight);

    UIUtils::setTextWithKey(outlined(textIn(panel, "LevelTitleText"), 3, -5), "level_title_text");
    char number[16];
    std::snprintf(number, sizeof number, "%d", DataManager::getInstance()->getCurrentStage());
    setText(outlined(textIn(panel, "LevelNumText"), 3, -5), number);
    m_scoreText = outlined(textIn(panel, "ScoreText"), 3, -5);
    setText(m_scoreText, "0");

    m_scoreBar = UIUtils::seekNodeByName<engine::ui::LoadingBar>(panel, "LoadingBar");
    if (m_scoreBar) {
        m_scoreBar->setPercent(static_cast<float>(m_barPercent));
    }
    for (int k = 0; k < 3; ++k) {
        char name[24];
        // The layout counts its stars from 1, the arrays from 0.
        std::snprintf(name, sizeof name, "StarSprite_%d", k + 1);
        m_starSprites[k] = UIUtils::seekNodeByName(panel, name);
        std::snprintf(name, sizeof name, "StarBgSprite_%d", k + 1);
        engine::Node* mark = UIUtils::seekNodeByName(panel, name);
        // A mark of 0 lands at x 170 and a mark of 100 at 270. The star and its background share
        // the place, so the lit star covers its mark.
        const float x = m_starMarks[k] + STAR_MARK_LEFT;
        if (m_starSprites[k]) {
            // Hidden until showConditions finds the star among the lit ones.
            m_starSprites[k]->setVisible(false);
            m_starSprites[k]->setPositionX(x);
        }
        if (mark) {
            mark->setPositionX(x);
            mark->setScale(0);
            // The marks pop up one after another, starting at 0.2, 0.4 and 0.6 seconds; each takes
            // 0.4, so the last settles after one second.
            mark->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.2f * static_cast<float>(k + 1)),
                engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 0.9f),
                engine::ScaleTo::create(0.1f, 1.0f)));
        }
    }
    buildGoalPanels(panel);

    // The counter: time or moves left, none for a level without a limit.
    const GameBase* base = GameBase::getInstance();
    // If a level has both limits, time wins: the counter, its font size and its title all test
    // `timed` first.
    const bool timed = base->m_loseLimit[LOSE_TIME] > 0;
    const bool moves = base->m_loseLimit[LOSE_STEP] > 0;
    m_movesBackground = UIUtils::seekNodeByName(panel, "MoveBgSprite");
    m_movesText = outlined(textIn(panel, "MoveNumText"), 4, -4);
    if (m_movesText && timed) {
        m_movesText->setFontSize(35);
    }
    // The limit shows from the first frame; the rules refresh it once play begins.
    if (timed || moves) {
        // The cast drops fractions of a second. With 90.7 left the counter reads "01:30".
        const int left = static_cast<int>(base->m_loseLeft[timed ? LOSE_TIME : LOSE_STEP]);
        char counter[16];
        if (timed) {
            std::snprintf(counter, sizeof counter, "%02d:%02d", left / 60, left % 60);
        } else {
            std::snprintf(counter, sizeof counter, "%d", left);
        }
        // Kept in the member as well, because showConditions writes m_counterText into the same
        // node and would otherwise replace the first value.
        m_counterText = counter;
        setText(m_movesText, m_counterText);
    }
    engine::ui::Text* title = textIn(panel, "MoveTitleText");
    if (timed || moves) {
        UIUtils::setTextWithKey(outlined(title, 2, -4),
                                timed ? "left_time_text" : "left_move_text");
    } else {
        // The casts give the list a single element type, which the loop needs. Any of the three
        // may be null.
        for (engine::Node* node : {m_movesBackground, static_cast<engine::Node*>(title),
                                   static_cast<engine::Node*>(m_movesText)}) {
            if (node) {
                node->setVisible(false);
            }
        }
    }
}

// Hands the layout's panels out to the collection goals in slot order, then spreads them across
// the row together with the score goal. It records which panel, icon and text belong to each slot
// for later updates.
void GameUI::buildGoalPanels(engine::Node* panel) {
    std::array<engine::Node*, GOAL_PANELS> panels{};
    for (int k = 0; k < GOAL_PANELS; ++k) {
        char name[24];
        std::snprintf(name, sizeof name, "ConditionPanel_%d", k + 1);
        panels[k] = UIUtils::seekNodeByName(panel, name);
        if (panels[k]) {
            // All start hidden, so the panels no goal claims stay out of sight.
            panels[k]->setVisible(false);
        }
    }
    const GameBase* base = GameBase::getInstance();
    int shown = 0;
    for (int slot = 0; slot < WIN_CONDITION_COUNT; ++slot) {
        // The test for a full row must stand before panels[shown], which would otherwise read past
        // the array. A panel missing from the layout ends the row, since `shown` does not move
        // past it.
        if (slot == SCORE_SLOT || base->m_winTarget[slot] <= 0 || shown == GOAL_PANELS ||
            !panels[shown]) {
            continue;
        }
        engine::Node* goal = panels[shown++];
        goal->setVisible(true);
        m_goalPanels[slot] = goal;
        m_goalIcons[slot] = UIUtils::seekNodeByName<engine::Sprite>(goal, "GemSprite");
        window_parts::showGoalIcon(m_goalIcons[slot], slot);
        m_goalTexts[slot] = outlined(textIn(goal, "GemText"), 2, -4);
        char text[32];
        std::snprintf(text, sizeof text, "0/%d", base->m_winTarget[slot]);
        setText(m_goalTexts[slot], text);
    }
    // Beside collection goals the score goal takes the first place of the row (its layout
    // place is the row's centre, where a single collection goal would cover it).
    engine::Node* scorePanel = UIUtils::seekNodeByName(panel, "ConditionScorePanel");
    // A score goal on its own stays where the layout put it.
    const bool scoreInRow = scorePanel && base->m_winTarget[SCORE_SLOT] > 0 && shown > 0;
    const int places = shown + (scoreInRow ? 1 : 0);
    // Places count from 1 and are spread evenly around x 390, in whole numbers. Three places give
    // 275, 390 and 505; a single one gives 160 + 460 / 2 = 390.
    const auto placeX = [places](int k) {
        return static_cast<float>(k * 460 / (places + 1) + 160);
    };
    for (int k = 0; k < shown; ++k) {
        // With the score goal in place 1, the collection goals start at place 2.
        panels[k]->setPosition(placeX(k + 1 + (scoreInRow ? 1 : 0)), -90);
    }
    if (scoreInRow) {
        scorePanel->setPositionX(placeX(1));
    }
    if (scorePanel) {
        scorePanel->setVisible(false);
        if (base->m_winTarget[SCORE_SLOT] > 0) {
            scorePanel->setVisible(true);
            m_goalTexts[SCORE_SLOT] = outlined(textIn(scorePanel, "ScoreText"), 2, -4);
            if (engine::ui::Text* target = outlined(textIn(scorePanel, "TargetText"), 2, -4)) {
                // Gives the caption the same colour as the number beside it, or leaves its own if
                // that number is missing.
                target->setTextColor(m_goalTexts[SCORE_SLOT]
                                         ? m_goalTexts[SCORE_SLOT]->getTextColor()
                                         : target->getTextColor());
            }
            char text[16];
            // Shows the target alone, not progress; showConditions passes over this slot, so the
            // text stays as set here.
            std::snprintf(text, sizeof text, "%d", base->m_winTarget[SCORE_SLOT]);
            setText(m_goalTexts[SCORE_SLOT], text);
        }
    }
}

// Copies the current counter, score, bar, stars and goal counts into the nodes cached by
// buildTopPanel. Each node is tested first, as the layout may not have provided it.
void GameUI::showConditions() {
    if (m_movesText) {
        setText(m_movesText, m_counterText);
    }
    if (m_scoreText) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_scoreShown);
        // A new score jiggles the text again from the start.
        if (m_scoreText->getString() != text) {
            m_scoreText->setString(text);
            // Without this the old jiggle would go on running beside the new one.
            m_scoreText->stopActionByTag(SCORE_JIGGLE_TAG);
            EffectUtils::addNodeJogglingEffect(m_scoreText, SCORE_JIGGLE_TAG);
        }
    }
    if (m_scoreBar) {
        m_scoreBar->setPercent(static_cast<float>(m_barPercent));
    }
    for (int k = 0; k < 3; ++k) {
        // Stars are only ever switched on here: m_starsLit of 2 shows the first two, and a lower
        // value later would not hide them.
        if (m_starSprites[k] && k < m_starsLit) {
            m_starSprites[k]->setVisible(true);
        }
    }
    const GameBase* base = GameBase::getInstance();
    for (int slot = 0; slot < WIN_CONDITION_COUNT; ++slot) {
        // A slot without a text has no goal in this level or found no free panel.
        if (slot == SCORE_SLOT || !m_goalTexts[slot]) {
            continue;
        }
        const int collected = base->m_winCurrent[slot];
        const int target = base->m_winTarget[slot];
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", collected, target);
        setText(m_goalTexts[slot], text);
        // Equal counts, such as 12/12, bring the tick and the green text; nothing here takes them
        // away again.
        if (collected == target) {
            if (engine::Node* tick = UIUtils::seekNodeByName(m_goalPanels[slot], "checked")) {
                tick->setVisible(true);
            }
            m_goalTexts[slot]->setTextColor({0, 255, 0, 255});
        }
    }
}
