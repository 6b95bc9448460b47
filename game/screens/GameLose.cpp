#include "game/screens/GameLose.h"

#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/TQAudioManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/Leaderboard.h"
#include "game/screens/WindowParts.h"

#include <cstdio>
#include <vector>

using engine::Color4B;

namespace {

// The HUD's outlined counter style.
void outlined(engine::ui::Text* text) {
    UIUtils::outlineText(text, Color4B::WHITE, 2, -4);
}

} // namespace

GameLose* GameLose::create(int score) {
    auto* window = new GameLose();
    if (!window->init(score)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool GameLose::init(int score) {
    if (!TQWindow::init()) {
        return false;
    }
    // Step 1.
    TQAudioManager::getInstance()->playEffect("gameover_lose.mp3");
    if (!loadContentFromLayout("GameLose.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);
    if (engine::Node* failed = UIUtils::seekNodeByName(panel, "FailedSprite")) {
        failed->setVisible(false);
    }
    const int stage = DataManager::getInstance()->getCurrentStage();
    // Step 2.
    auto* current = UIUtils::seekNodeByName<engine::ui::Text>(panel, "CurScoreText");
    if (current) {
        current->setString(std::to_string(score));
    }
    window_parts::styleText(current, Color4B(204, 39, 132, 255), Color4B::WHITE, 3, -5);
    window_parts::replaceTitle(panel, stage);
    // Steps 3 and 4.
    showGoals();
    // Step 5.
    setOnOpened([this] { showFailedStamp(); });
    // Step 6.
    setAnims(WINDOW_ANIM_TOP);
    m_leaderboard = window_parts::addLeaderboard(
        this, stage, LevelManager::getInstance()->getLevelBestScore(stage));
    // Step 7.
    char level[32], points[32];
    std::snprintf(level, sizeof level, "Level_%d", LevelManager::getInstance()->getCurrPlayLevel());
    std::snprintf(points, sizeof points, "Score_%d", score);
    TQAnalytics::getInstance()->logEvent("GameLose", level, points);
    return true;
}

void GameLose::showGoals() {
    engine::Node* panel = m_contentNode.get();
    const StageInfo stage = DataManager::getInstance()->getCurrentStageInfo();
    // The board's counters when a board exists, else the level's targets with nothing done.
    std::array<int, WIN_CONDITION_COUNT> targets = stage.winConditions;
    std::array<int, WIN_CONDITION_COUNT> collected{};
    if (GameBase* board = GameBase::peekInstance()) {
        targets = board->m_winTarget;
        collected = board->m_winCurrent;
    }
    char name[32];
    std::vector<engine::Node*> panels;
    for (int k = 1; k <= MAX_GOAL_PANELS; ++k) {
        std::snprintf(name, sizeof name, "ConditionPanel_%d", k);
        if (engine::Node* goal = UIUtils::seekNodeByName(panel, name)) {
            goal->setVisible(false);
            panels.push_back(goal);
        }
    }
    std::size_t used = 0;
    for (int slot = 0; slot < WIN_CONDITION_COUNT; ++slot) {
        if (slot == WIN_SCORE || targets[slot] <= 0 || used == panels.size()) {
            continue;
        }
        engine::Node* goal = panels[used++];
        goal->setVisible(true);
        window_parts::showGoalIcon(UIUtils::seekNodeByName<engine::Sprite>(goal, "GemSprite"),
                                   slot);
        if (auto* count = UIUtils::seekNodeByName<engine::ui::Text>(goal, "GemText")) {
            std::snprintf(name, sizeof name, "%d/%d", collected[slot], targets[slot]);
            count->setString(name);
            outlined(count);
        }
    }
    const int n = static_cast<int>(used);
    for (int k = 1; k <= n; ++k) {
        panels[k - 1]->setPosition(static_cast<float>((k * 465) / (n + 1) - 235), -20);
    }
    // Step 4.
    if (engine::Node* scorePanel = UIUtils::seekNodeByName(panel, "ConditionScorePanel")) {
        scorePanel->setVisible(targets[WIN_SCORE] > 0);
        auto* scoreGoal = UIUtils::seekNodeByName<engine::ui::Text>(scorePanel, "ScoreText");
        if (scoreGoal) {
            scoreGoal->setString(std::to_string(targets[WIN_SCORE]));
        }
        outlined(scoreGoal);
        outlined(UIUtils::seekNodeByName<engine::ui::Text>(scorePanel, "TargetText"));
    }
}

void GameLose::showFailedStamp() {
    engine::Node* failed = UIUtils::seekNodeByName(m_contentNode.get(), "FailedSprite");
    if (!failed) {
        return;
    }
    failed->setVisible(true);
    failed->setScale(2);
    failed->setOpacity(0);
    failed->runAction(
        engine::Spawn::create({engine::Sequence::create({engine::ScaleTo::create(0.4f, 0.9f),
                                                         engine::ScaleTo::create(0.1f, 1.0f)}),
                               engine::FadeIn::create(0.5f)}));
}

void GameLose::startAnim() {
    TQWindow::startAnim();
    window_parts::slideLeaderboardIn(m_leaderboard);
    engine::Node* panel = m_contentNode.get();
    window_parts::bindButton(panel, "CloseButton",
                             [this](engine::Ref*) { leaveWith(m_homeCallback); });
    window_parts::bindButton(panel, "RestartButton",
                             [this](engine::Ref*) { leaveWith(m_retryCallback); });
}

void GameLose::leaveWith(const std::function<void()>& next) {
    window_parts::playClick();
    setOnClosed([next](engine::Node*) {
        if (next) {
            next();
        }
    });
    closeWindow();
}

void GameLose::endAnim() {
    window_parts::slideLeaderboardOut(m_leaderboard, window_parts::LEADERBOARD_HIDDEN_Y);
    TQWindow::endAnim();
}
