/*
 * Turns the saved last sign-in into seven day panels and handles the click that takes the day's
 * reward. Opening works out the state first, then loads the layout, binds the buttons and paints
 * each panel. A click saves the sign-in, repaints the panel and only then calls the reward
 * function.
 */
#include "Classes/TQDailySignWindow.h"

#include "Classes/TQDate.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"

#include <string>

TQDailySignWindow* TQDailySignWindow::create() {
    auto* window = new TQDailySignWindow();
    if (!window->init()) {
        // Deleted directly, because the window joins the autorelease pool only after init
        // succeeds.
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool TQDailySignWindow::init() {
    if (!TQWindow::init()) {
        return false;
    }
    checkDailySignState();
    // Init clears the reward function, so setRewardFunc has to be called after create.
    m_rewardFunc = nullptr;
    if (!loadContentFromLayout(LAYOUT)) {
        return false;
    }
    m_basePanel = m_contentNode.get();
    auto bind = [this](const char* name, std::function<void(engine::Ref*)> onClick) {
        auto* button = UIUtils::seekNodeByName<engine::ui::Button>(m_basePanel, name);
        // A layout without this button still opens; the click is just not bound.
        if (button) {
            button->setTouchEnabled(true);
            button->addClickEventListener(std::move(onClick));
        }
    };
    bind("SignButton", [this](engine::Ref* sender) { rewardClick(sender); });
    bind("CloseButton", [this](engine::Ref*) { closeWindow(); });
    for (int i = 0; i < kSignLadderDays; ++i) {
        // With m_signDay 2, panels 0 and 1 show as taken, 2 as today's and 3 to 6 as still to
        // come.
        if (i < m_signDay) {
            showDay(i, true, false, false);
        } else if (i == m_signDay) {
            showDay(i, m_signedToday, true, false);
        } else {
            showDay(i, false, false, true);
        }
    }
    return true;
}

void TQDailySignWindow::checkDailySignState() {
    TQDate* dates = TQDate::getInstance();
    engine::RefPtr<TQDateObject> last(dates->getTimeByKey(LAST_SIGN_KEY));
    TQLastSignIn saved;
    saved.time = last->getTimeStamp();
    saved.secondsIntoDay = last->getHours() * 3600 + last->getMinutes() * 60 + last->getSeconds();
    saved.ladderDay = engine::KeyValueStore::getInstance()->getIntegerForKey(LAST_SIGN_DAY_KEY, 0);
    TQDailySignState state = dailySignState(saved, dates->getGameStartTime()->getTimeStamp());
    m_signDay = state.signDay;
    m_signedToday = state.signedToday;
}

void TQDailySignWindow::setTodaySigned() {
    m_signedToday = true;
    TQDate* dates = TQDate::getInstance();
    // The game start time is saved, not the current time, because checkDailySignState compares
    // against the same value; a session running past midnight counts for the day it began.
    dates->saveTimeWithKey(LAST_SIGN_KEY, *dates->getGameStartTime());
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setIntegerForKey(LAST_SIGN_DAY_KEY, m_signDay);
    store->flush();
}

void TQDailySignWindow::rewardClick(engine::Ref*) {
    // Once the day is taken the button only closes the window, so a second click cannot give the
    // reward again.
    if (m_signedToday) {
        closeWindow();
        return;
    }
    // Saved before the reward function runs, so that function already finds the day marked as
    // taken.
    setTodaySigned();
    showDay(m_signDay, true, true, false);
    if (m_rewardFunc) {
        m_rewardFunc(m_signDay);
    }
}

void TQDailySignWindow::showDay(int index, bool signedShown, bool signingShown, bool unsignShown) {
    // The panel names count from 1: index 0 is "Day1Panel".
    engine::Node* day =
        UIUtils::seekNodeByName(m_basePanel, "Day" + std::to_string(index + 1) + "Panel");
    if (!day) {
        return;
    }
    auto show = [day](const char* name, bool visible) {
        if (engine::Node* node = UIUtils::seekNodeByName(day, name)) {
            node->setVisible(visible);
        }
    };
    show("SignedSprite", signedShown);
    show("SigningSprite", signingShown);
    show("UnsignSprite", unsignShown);
}
