#pragma once

#include "Classes/TQDailySignRules.h"
#include "Classes/TQWindow.h"

#include <functional>

// The daily sign-in window: a seven-day ladder of rewards, one a calendar day. It works out
// the day offered from the saved last sign-in and the game start time, shows the ladder in
// the layout "DaySignLayer.csb" and saves the sign-in when the player takes it. What a day
// rewards is the game's (see `setRewardFunc`).
class TQDailySignWindow : public TQWindow {
public:
    static constexpr const char* LAYOUT = "DaySignLayer.csb";
    static constexpr const char* LAST_SIGN_KEY = "last_sign";
    static constexpr const char* LAST_SIGN_DAY_KEY = "last_sign_day";

    // Null when the layout is missing.
    static TQDailySignWindow* create();
    bool init() override;

    // Reads the two saved keys and works out `signDay` and `signedToday`.
    void checkDailySignState();
    // Called once with the ladder day (0..6) when the player signs.
    void setRewardFunc(std::function<void(int day)> func) { m_rewardFunc = std::move(func); }
    // Marks today taken and saves the game start time and the ladder day; flushes.
    void setTodaySigned();

    int getSignDay() const { return m_signDay; }
    bool isSignedToday() const { return m_signedToday; }

protected:
    TQDailySignWindow() = default;
    virtual void rewardClick(engine::Ref* sender);
    // Shows day `index` (0..6) as taken, offered or still to come.
    void showDay(int index, bool signedShown, bool signingShown, bool unsignShown);

    engine::Node* m_basePanel = nullptr;
    int m_signDay = 0;
    bool m_signedToday = false;
    std::function<void(int)> m_rewardFunc;
};
