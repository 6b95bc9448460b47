#pragma once

#include "Classes/TQWindow.h"

// The goal reminder the rules engine opens once when play begins: the level's goals (a
// score, or up to four pieces to collect with their numbers). It closes itself 1.5 s after
// its opening starts, whatever the player does.
class GameStart : public TQWindow {
public:
    static constexpr float SHOW_TIME = 1.5f;
    static constexpr int MAX_GOAL_PANELS = 4;

    // Built from the current stage record; null when the layout is missing.
    static GameStart* create();
    bool init() override;
    void startAnim() override;
    // The reminder cannot be closed by the player.
    virtual void close() {}

private:
    GameStart() = default;
    void showCollectGoals(engine::Node* conditionPanel);
};
