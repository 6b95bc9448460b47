#pragma once

#include "Classes/TQWindow.h"

#include <functional>

class Leaderboard;

// The lose window: the score, how far each goal got, retry and home. It writes nothing but
// an analytics event.
class GameLose : public TQWindow {
public:
    static constexpr int MAX_GOAL_PANELS = 4;

    static GameLose* create(int score);
    using TQWindow::init;
    bool init(int score);
    void startAnim() override;
    void endAnim() override;

    Leaderboard* getLeaderboard() const { return m_leaderboard; }

    std::function<void()> m_homeCallback;
    std::function<void()> m_retryCallback;
    std::function<void()> m_nextCallback;

private:
    GameLose() = default;
    void showGoals();
    void showFailedStamp();
    void leaveWith(const std::function<void()>& next);

    Leaderboard* m_leaderboard = nullptr;
};
