/*
 * Fills the goal reminder from the current stage record and closes it on a timer. init shows one
 * of two panels: a score goal above 0 selects ScorePanel, anything else ConditionPanel, whose goal
 * slots showCollectGoals fills and centres. startAnim then starts the delay that ends in
 * closeWindow.
 */
#include "game/screens/GameStart.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/board/GameEnums.h"
#include "game/progress/DataManager.h"
#include "game/screens/WindowParts.h"

#include <cstdio>

GameStart* GameStart::create() {
    auto* window = new GameStart();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool GameStart::init() {
    // Step 1.
    if (!TQWindow::init() || !loadContentFromLayout("GameStart.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    engine::Node* scorePanel = UIUtils::seekNodeByName(panel, "ScorePanel");
    engine::Node* conditionPanel = UIUtils::seekNodeByName(panel, "ConditionPanel");
    auto* target = UIUtils::seekNodeByName<engine::ui::Text>(panel, "TargetText");
    // Only the two panels are required here; the number texts further down are skipped when the
    // layout lacks them.
    if (!scorePanel || !conditionPanel) {
        return false;
    }
    const StageInfo stage = DataManager::getInstance()->getCurrentStageInfo();
    const bool timed = window_parts::isTimedLevel();
    const int scoreGoal = stage.winConditions[WIN_SCORE];
    if (scoreGoal <= 0) {
        // Step 2: a collection level.
        scorePanel->setVisible(false);
        conditionPanel->setVisible(true);
        UIUtils::setTextWithKey(target, timed ? "condition_gem_time" : "condition_gem_step");
        showCollectGoals(conditionPanel);
    } else {
        // Step 3: a score level.
        scorePanel->setVisible(true);
        conditionPanel->setVisible(false);
        // The time limit is tested first, so gold matters only on untimed levels. A score goal of
        // 5000 with 20 gold gives condition_collect_step untimed, but condition_score_time when
        // timed.
        const char* key = timed                               ? "condition_score_time"
                          : stage.winConditions[WIN_GOLD] > 0 ? "condition_collect_step"
                                                              : "condition_score_step";
        UIUtils::setTextWithKey(target, key);
        if (auto* score = UIUtils::seekNodeByName<engine::ui::Text>(scorePanel, "ScoreText")) {
            score->setString(std::to_string(scoreGoal));
        }
    }
    return true;
}

// Walks the win conditions in index order and gives each positive one, except the score, the next
// free panel. The panels thus fill from ConditionPanel_1 without gaps, and goals beyond
// MAX_GOAL_PANELS are not shown.
void GameStart::showCollectGoals(engine::Node* conditionPanel) {
    const StageInfo stage = DataManager::getInstance()->getCurrentStageInfo();
    std::vector<engine::Node*> used;
    char name[32];
    for (int slot = 0; slot < WIN_CONDITION_COUNT && used.size() < MAX_GOAL_PANELS; ++slot) {
        if (slot == WIN_SCORE || stage.winConditions[slot] <= 0) {
            continue;
        }
        std::snprintf(name, sizeof name, "ConditionPanel_%d", static_cast<int>(used.size()) + 1);
        engine::Node* goal = UIUtils::seekNodeByName(conditionPanel, name);
        // The next panel number comes from used.size(), so going on would only look for the same
        // missing panel again.
        if (!goal) {
            break;
        }
        goal->setVisible(true);
        window_parts::showGoalIcon(UIUtils::seekNodeByName<engine::Sprite>(goal, "GemSprite"),
                                   slot);
        if (auto* count = UIUtils::seekNodeByName<engine::ui::Text>(goal, "GemText")) {
            count->setString(std::to_string(stage.winConditions[slot]));
        }
        used.push_back(goal);
    }
    const int n = static_cast<int>(used.size());
    for (int k = 0; k < n; ++k) {
        // Centres the row on x = 360 with 130 between neighbours: one goal sits at 360, two at 295
        // and 425, four at 165, 295, 425 and 555.
        used[k]->setPositionX(360.0f + (1 - n) * 65 + 130 * k);
    }
    // Panel names count from 1, so the first unused one is n + 1; with two goals, panels 3 and 4
    // are hidden.
    for (int k = n + 1; k <= MAX_GOAL_PANELS; ++k) {
        std::snprintf(name, sizeof name, "ConditionPanel_%d", k);
        if (engine::Node* spare = UIUtils::seekNodeByName(conditionPanel, name)) {
            spare->setVisible(false);
        }
    }
}

void GameStart::startAnim() {
    TQWindow::startAnim();
    // Step 4.
    runAction(engine::Sequence::create({engine::DelayTime::create(SHOW_TIME),
                                        engine::CallFunc::create([this] { closeWindow(); })}));
}
