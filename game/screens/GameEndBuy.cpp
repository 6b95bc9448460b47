#include "game/screens/GameEndBuy.h"

#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/TQLangManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/CoinManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/ShopLinks.h"
#include "game/screens/WindowParts.h"

#include <cstdio>

using engine::Color4B;

namespace {

std::string levelParameter() {
    char value[32];
    std::snprintf(value, sizeof value, "Level_%d", LevelManager::getInstance()->getCurrPlayLevel());
    return value;
}

} // namespace

GameEndBuy* GameEndBuy::create() {
    auto* window = new GameEndBuy();
    if (!window->init(nullptr)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool GameEndBuy::init(void*) {
    // Step 1.
    m_countdown = COUNTDOWN_SECONDS;
    if (!TQWindow::init() || !loadContentFromLayout("GameEndBuy.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    // Step 2.
    if (auto* gems = UIUtils::seekNodeByName<engine::ui::Text>(panel, "GemText")) {
        gems->setString(std::to_string(CoinManager::getInstance()->getCurrentGem()));
        UIUtils::outlineText(gems, Color4B(150, 20, 20, 255), 1, -3);
    }
    if (auto* cost = UIUtils::seekNodeByName<engine::ui::Text>(panel, "CostText")) {
        cost->setString(std::to_string(PRICE));
        UIUtils::outlineText(cost, Color4B(21, 117, 6, 255), 2, -3);
    }
    // Step 3: moves or time.
    const bool timed = window_parts::isTimedLevel();
    if (auto* tool = UIUtils::seekNodeByName<engine::Sprite>(panel, "ToolSprite")) {
        tool->setTexture(timed ? "image/tool_icon_0.png" : "image/tool_icon_1.png");
    }
    auto* title = UIUtils::seekNodeByName<engine::ui::Text>(panel, "TitleText");
    if (title) {
        title->setString(TQLangManager::getInstance()->getLocalString(
            timed ? "game_end_time_title" : "game_end_step_title"));
    }
    // Step 4.
    window_parts::styleText(title, Color4B(238, 34, 136, 255), Color4B::WHITE, 3, -4);
    window_parts::styleText(UIUtils::seekNodeByName<engine::ui::Text>(panel, "ContentText"),
                            Color4B(197, 51, 15, 255), Color4B::WHITE, 3, -4);
    if (auto* count = UIUtils::seekNodeByName<engine::ui::Text>(panel, "CountText")) {
        count->setString(std::to_string(m_countdown));
        count->setTextColor(Color4B(197, 51, 15, 255));
        count->enableOutline(Color4B::WHITE, 3);
    }
    // Step 5.
    setAnims(WINDOW_ANIM_TOP);
    return true;
}

void GameEndBuy::startAnim() {
    TQWindow::startAnim();
    engine::Node* panel = m_contentNode.get();
    window_parts::bindButton(panel, "CloseButton",
                             [this](engine::Ref* sender) { onCloseClicked(sender); });
    window_parts::bindButton(panel, "ContinueButton",
                             [this](engine::Ref* sender) { onContinue(sender); });
    schedule([this](float dt) { countDownUpdate(dt); }, 1.0f, engine::REPEAT_FOREVER, 1.0f,
             COUNTDOWN_KEY);
}

void GameEndBuy::countDownUpdate(float) {
    if (m_countdown == 0) {
        unschedule(COUNTDOWN_KEY);
        onCloseClicked(nullptr);
        return;
    }
    --m_countdown;
    if (auto* count = UIUtils::seekNodeByName<engine::ui::Text>(m_contentNode.get(), "CountText")) {
        count->setString(std::to_string(m_countdown));
    }
}

void GameEndBuy::pauseCountDown() {
    unschedule(COUNTDOWN_KEY);
}

void GameEndBuy::onContinue(engine::Ref*) {
    if (m_answered) {
        return;
    }
    // Steps 1 and 2: a refused change takes nothing.
    if (!CoinManager::getInstance()->changeGemAmount(-PRICE, -1)) {
        pauseCountDown();
        ShopLinks::getInstance()->openShop(ShopLinks::GEM_SHOP);
        return;
    }
    // Step 3.
    m_answered = true;
    pauseCountDown();
    TQAnalytics::getInstance()->logEvent("GameEndBuy", "Continue", levelParameter().c_str());
    if (m_continueCallback) {
        m_continueCallback();
    }
    closeWindow();
}

void GameEndBuy::onCloseClicked(engine::Ref*) {
    if (m_answered) {
        return;
    }
    m_answered = true;
    pauseCountDown();
    TQAnalytics::getInstance()->logEvent("GameEndBuy", "Cancel", levelParameter().c_str());
    if (m_giveUpCallback) {
        setOnClosed([giveUp = m_giveUpCallback](engine::Node*) { giveUp(); });
    }
    closeWindow();
}
