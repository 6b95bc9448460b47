// What the rules engine asks of the HUD: the call-backs it hands in, the opening slide, the
// counters it writes every frame, the combo, the tool mask, the windows of a level and the
// board effects whose timing the rules depend on.

#include "Classes/TQWindowsManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextAtlas.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameUtils.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameHelpMaskTips.h"
#include "game/screens/GameUI.h"
#include "game/screens/ShopLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The action of the opening slide on the board node.
constexpr int kBeginActionTag = 67;

// The HUD says which window the rules opened.
void logWindow(const char* window) {
    engine::log("[GameUI] open %s", window);
}

} // namespace

void GameUI::setToolBtnsClickFunc(std::function<void(int)> callback) {
    m_toolButtonsCallback = std::move(callback);
}

void GameUI::setGamePauseFunc(Callback callback) {
    m_pauseCallback = std::move(callback);
}

void GameUI::setToolCancelFunc(Callback callback) {
    m_toolCancelCallback = std::move(callback);
}

// The skip button reads this member when clicked, not when it is built, so a callback set later
// still takes effect on an overlay already showing.
void GameUI::setSkipGuideFunc(Callback callback) {
    m_skipGuideCallback = std::move(callback);
}

void GameUI::initUI(int scorePercent, float star1X, float star2X, float star3X) {
    m_barPercent = scorePercent;
    m_starMarks = {star1X, star2X, star3X};
    buildTopPanel();
}

// Call it with the board node at rest: the position read here is where the slide ends. The node
// jumps 720 units left, waits 0.2 s and returns in 0.4 s, overshooting slightly because of the
// ease.
void GameUI::gameBeginAction() {
    if (!m_boardNode) {
        return;
    }
    const engine::Vec2 home = m_boardNode->getPosition();
    m_boardNode->setPosition(home + engine::Vec2(-720, 0));
    engine::Action* slide =
        engine::Sequence::create(engine::DelayTime::create(0.2f),
                                 engine::EaseBackOut::create(engine::MoveTo::create(0.4f, home)));
    // The tag belongs on the outer sequence, the action the node itself runs, so that
    // isBeginOrEndAction finds it during the delay as well.
    slide->setTag(kBeginActionTag);
    m_boardNode->runAction(slide);
}

// A finished action leaves the node, so this turns false by itself about 0.6 s after the start.
// Without a board node it is false at once, and a waiting caller isn't held up.
bool GameUI::isBeginOrEndAction() const {
    return m_boardNode && m_boardNode->getActionByTag(kBeginActionTag) != nullptr;
}

void GameUI::refreshConditions(const std::string& counterText, int score, int barPercent,
                               int starsReached) {
    // The values are stored before the panel is touched, because showConditions takes them from
    // the members.
    m_counterText = counterText;
    m_scoreShown = score;
    m_barPercent = barPercent;
    m_starsLit = std::max(m_starsLit, starsReached);
    showConditions();
}

void GameUI::showScore(int points, int cell) {
    if (points == 0 || cell < 0 || !m_effectLayer) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(text, "game/score_num_blue.png", 26, 35, '0');
    if (!label) {
        return;
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(GameUtils::GetBlockPos(cell));
    m_effectLayer->addChild(label);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, {0, 30}),
                                              engine::RemoveSelf::create()));
    showScoreEffect(cell);
}

// Both strings must be non-null, since they are copied into std::string members. The copies are
// kept even when the labels' art is missing.
void GameUI::setComboNum(const char* comboText, const char* bonusText) {
    m_comboText = comboText;
    m_comboBonusText = bonusText;
    if (m_comboNumber) {
        m_comboNumber->setString(comboText);
    }
    if (m_comboBonus) {
        m_comboBonus->setString(bonusText);
    }
    if (m_comboLayer) {
        m_comboLayer->setVisible(true);
    }
    animateCombo();
}

void GameUI::showToolMask(int tool) {
    if (m_toolMask || (tool != 2 && tool != 3 && tool != 4) || !m_toolMaskClip) {
        return;
    }
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    m_toolMask =
        engine::LayerColor::create({0, 0, 0, 0}, metrics->screenWidth, metrics->screenHeight);
    // As a child of the clipping node the mask is cut by its stencil. It starts fully transparent
    // and reaches 178 of 255, about 70 % dark, after 0.6 s.
    m_toolMaskClip->addChild(m_toolMask);
    decorateToolMask(tool);
    m_toolMask->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                                   engine::FadeTo::create(0.3f, 178)));
}

void GameUI::clearToolMask() {
    if (!m_toolMask) {
        return;
    }
    // Ends a fade-in that may still be running, which would otherwise fight the fade-out over the
    // opacity.
    m_toolMask->stopAllActions();
    m_toolMask->runAction(
        engine::Sequence::create(engine::FadeTo::create(0.3f, 0), engine::RemoveSelf::create()));
    // Forgotten at once although the node fades for another 0.3 s: the pointer can't outlive the
    // node, and showToolMask can put up a new mask straight away.
    m_toolMask = nullptr;
}

void GameUI::ShowToolBuy(int tool) {
    logWindow("tool purchase");
    ShopLinks::getInstance()->openToolBuy(tool);
}

// The entries of `cells` must differ and each must hold a gem, whose colour the new line gem takes
// over.
void GameUI::showCostStepFlyNode(int* cells, int count, int movesLeft) {
    const int n = std::min(count, movesLeft);
    if (n < 1) {
        return;
    }
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    const engine::Vec2 start(metrics->topInset + 82, metrics->screenHeight - 72);

    // Draw n different cells: each draw takes cells[i] and fills its place from the end.
    std::vector<int> drawn;
    drawn.reserve(static_cast<std::size_t>(n));
    // With count 5 and n 2, k is 4 and then 3: the first draw picks from indices 0 to 4, the
    // second from 0 to 3, so no entry is taken twice.
    for (int k = count - 1; k >= count - n; --k) {
        const int i = engine::randomInt(0, k);
        drawn.push_back(cells[i]);
        cells[i] = cells[k];
    }
    // Flights leave in ascending cell order, not in the order drawn; the third cell (j = 2) starts
    // at 1.3 + 0.5 = 1.8 s.
    std::sort(drawn.begin(), drawn.end());

    GameBase* base = GameBase::getInstance();
    for (std::size_t j = 0; j < drawn.size(); ++j) {
        const int cell = drawn[j];
        const float delay = 1.3f + 0.25f * static_cast<float>(j);
        engine::Sprite* trail = engine::Sprite::create("game/bonusTime_trail.png");
        if (trail) {
            trail->setAnchorPoint({1, 0.5f});
            trail->setVisible(false);
            m_effectLayer->addChild(trail);
        }
        // A missing trail picture doesn't matter to the rules: FlyNodeTo still gives the arrival
        // time for a null node, and the gem is queued with it.
        const float arrival =
            FlyNodeTo(trail, start, GameUtils::GetBlockPos(cell), 0.1f, true, delay);
        const int colour = base->gem(cell)->getColor();
        const int type = engine::randomInt(0, 1) == 0 ? GEM_LINE_COLUMN : GEM_LINE_ROW;
        base->m_delayGemCreates.push_back(engine::make_ref<DelayGemCreate>(
            cell, board::makeGem(type, colour), arrival, static_cast<float>(n) * 0.25f + 0.25f));
    }
}

float GameUI::FlyNodeTo(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                        float speed, bool removeAtEnd, float delay) {
    if (node) {
        node->setPosition(from);
    }
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0 && dy == 0) {
        return 0;
    }
    float angle = 0;
    // atan covers only the right half-plane, so a leftward flight adds 180: dx -100 and dy 100
    // give -45 + 180 = 135 degrees. A vertical flight is handled apart to avoid dividing by zero.
    if (dx != 0) {
        angle = std::atan(dy / dx) * 180 / 3.14f + (dx < 0 ? 180.0f : 0.0f);
    } else {
        angle = dy > 0 ? 90.0f : -90.0f;
    }
    // `speed` is seconds per 100 units, so a larger value is slower: 300 units at 0.12 take 0.36
    // s, while 1000 units would take 1.2 s and are cut to 0.5 s.
    const float time = std::min(speed * std::sqrt(dx * dx + dy * dy) / 100, 0.5f);
    if (node) {
        // Negated because node rotation runs clockwise while the angle above is counter-clockwise.
        node->setRotation(-angle);
        std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay),
                                                     engine::Show::create(),
                                                     engine::MoveTo::create(time, to)};
        if (removeAtEnd) {
            steps.push_back(engine::RemoveSelf::create());
        }
        node->runAction(engine::Sequence::create(steps));
    }
    return time + delay;
}

int GameUI::createGuide(const HELP_INFO* step, Callback onTipOk) {
    m_guideShown = true;
    // Must come before the tip window, since keepTipClearOfGuide reads the overlay node and
    // highlight set here.
    buildGuideOverlay(step);
    const int target = step ? step->targetCell() : 0;
    // The step's tip window, unless the step has none (999 and up).
    if (step && step->tipId < 999) {
        if (GameHelpMaskTips* tip = GameHelpMaskTips::create(
                step->tipId, step->tipStyle, step->tipPicture, step->showOkButton)) {
            tip->setOnOk(std::move(onTipOk));
            keepTipClearOfGuide(tip, step);
            TQWindowsManager::getInstance()->showWindowWithCloseOthers(tip, true, false);
            // Holds a reference of its own, so closeGuide can still call the window even if
            // nothing else keeps it alive.
            m_tipWindow = tip;
        }
    }
    return target;
}

// A second call finds no overlay and no tip window and changes nothing more.
void GameUI::closeGuide() {
    m_guideShown = false;
    removeGuideOverlay();
    if (m_tipWindow) {
        m_tipWindow->closeWindow();
        m_tipWindow = nullptr;
    }
}
