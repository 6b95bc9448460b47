#pragma once

#include "Classes/TQWindow.h"

#include <functional>

// The continue offer when a level runs out of moves or time: 5 more moves (or 10 more
// seconds) for 225 gems, with a 10-second count-down after which the offer lapses as if
// the player had given up. A player short of gems goes to the gem shop; the offer stays
// open, its count-down stopped.
class GameEndBuy : public TQWindow {
public:
    static constexpr int PRICE = 225;
    static constexpr int COUNTDOWN_SECONDS = 10;
    static constexpr const char* COUNTDOWN_KEY = "countdown";

    // Null when the layout is missing.
    static GameEndBuy* create();
    using TQWindow::init;
    bool init(void* unused);
    void startAnim() override;

    void onContinue(engine::Ref* sender);
    void onCloseClicked(engine::Ref* sender);
    void countDownUpdate(float dt);
    void pauseCountDown();

    int getCountdown() const { return m_countdown; }

    std::function<void()> m_giveUpCallback;
    std::function<void()> m_continueCallback;

private:
    GameEndBuy() = default;

    int m_countdown = COUNTDOWN_SECONDS;
    // Set by the first answer (continue bought, or give up): later taps and ticks are late.
    bool m_answered = false;
};
