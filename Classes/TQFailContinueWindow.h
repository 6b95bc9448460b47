#pragma once

#include "Classes/TQWindow.h"

// A generic continue offer of the maker library: a continue and a finish button and a
// 10-second count-down that finishes the game when it runs out. The two hooks do nothing
// here; a game derives from this window to give them a meaning.
class TQFailContinueWindow : public TQWindow {
public:
    static constexpr int COUNTDOWN_SECONDS = 10;

    // Null when the layout is missing.
    static TQFailContinueWindow* create();
    bool init() override;
    // One tick a second: counts down, and at 0 stops and calls finishGameItemClick(nullptr).
    void update(float dt) override;

    virtual void continueGameItemClick(engine::Ref* sender) {}
    virtual void finishGameItemClick(engine::Ref* sender) {}

    int getCountdown() const { return m_countdown; }

protected:
    TQFailContinueWindow() = default;
    void showCountdown();

    int m_countdown = COUNTDOWN_SECONDS;
};
