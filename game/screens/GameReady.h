#pragma once

#include "Classes/TQWindow.h"
#include "game/board/StageInfo.h"

// The count-down before the clock of a timed level runs: 3, 2, 1, Go, then it closes.
class GameReady : public TQWindow {
public:
    // When each mark shows, from the moment the window is shown.
    static constexpr float THREE_AT = 0.6f, TWO_AT = 1.5f, ONE_AT = 2.4f, GO_AT = 3.3f;
    static constexpr float GROW_TIME = 0.3f;
    static constexpr float NUMBER_HOLD = 0.25f, NUMBER_FADE = 0.1f;
    static constexpr float GO_HOLD = 0.5f, GO_FADE = 0.25f;

    // Null when the layout is missing.
    static GameReady* create(GAMEMODE_TYPE mode);
    using TQWindow::init;
    bool init(GAMEMODE_TYPE mode);
    void Play(GAMEMODE_TYPE mode);

private:
    GameReady() = default;
};
