/*
 * Builds a window from a layout, wires its two buttons to the virtual hooks and counts down once a
 * second. init shows the starting number before it schedules the tick; when the count is used up,
 * update takes the same path as the finish button, but with a null sender.
 */
#include "Classes/TQFailContinueWindow.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* TICK_KEY = "failContinueTick";
}

TQFailContinueWindow* TQFailContinueWindow::create() {
    auto* window = new TQFailContinueWindow();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool TQFailContinueWindow::init() {
    if (!TQWindow::init()) {
        return false;
    }
    m_countdown = COUNTDOWN_SECONDS;
    if (!loadContentFromLayout("FailContinueWindow.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    // A button that is not found is skipped, and init still succeeds.
    if (auto* button = UIUtils::seekNodeByName<engine::ui::Button>(panel, "ContinueButton")) {
        button->setTouchEnabled(true);
        button->addClickEventListener(
            [this](engine::Ref* sender) { continueGameItemClick(sender); });
    }
    if (auto* button = UIUtils::seekNodeByName<engine::ui::Button>(panel, "FinishButton")) {
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref* sender) { finishGameItemClick(sender); });
    }
    showCountdown();
    // The window's update at an interval of 1 s.
    schedule([this](float dt) { update(dt); }, 1.0f, TICK_KEY);
    return true;
}

void TQFailContinueWindow::update(float) {
    // The 0 stays on display for one tick: from 10, the tenth tick shows 0 and the eleventh
    // finishes.
    if (m_countdown > 0) {
        --m_countdown;
        showCountdown();
        return;
    }
    // Stopped before the hook runs, so a further tick cannot finish the game twice.
    unschedule(TICK_KEY);
    finishGameItemClick(nullptr);
}

void TQFailContinueWindow::showCountdown() {
    if (auto* text =
            UIUtils::seekNodeByName<engine::ui::Text>(m_contentNode.get(), "CountDownText")) {
        text->setString(std::to_string(m_countdown));
    }
}
