#pragma once

// The game played as a player plays it, headless, in this process: start-up, the title's start
// button, the world map's level 1 button, the start window's play button, level 1 from a
// replay (or played by the simulator's bot to record one), the win window's home button, and
// the map again. Each step waits for what a player would see before tapping.

#include "game/board/Replay.h"

#include <functional>
#include <optional>
#include <string>

namespace playthrough {

// What the saved game holds of a play-through: the values a win changes together.
struct SavedState {
    int unlocked = 0;
    int stars1 = 0;
    int score1 = 0;
    int coins = 0;
    int power = 0;

    // "unlocked=2 stars1=3 score1=2710 coins=100 power=30"
    std::string line() const;
    bool operator==(const SavedState&) const = default;
};

// The saved game as the managers hold it now.
SavedState currentState();

class PlayThrough {
public:
    // Starts the game on `dataDir` with the shipped assets.
    explicit PlayThrough(const std::string& dataDir);

    // Steps frames until the title's start button shows, taps it, and waits on the map until
    // its opening animations are over. False with a line on standard error when it does not
    // come.
    bool reachMap();
    // The texture of level `level`'s button on the running map ("" without one).
    std::string levelButtonImage(int level) const;
    // From the map: level 1's button, the start window's play button, the level played from
    // `replay` (or by the bot when `record` is given, which then receives the play), the win
    // window's home button, the map again. False when a step does not come or the level is
    // not won.
    bool playLevelOne(const Replay& replay, Replay* record);

private:
    bool stepUntil(const char* what, float seconds, const std::function<bool()>& done);
    void stepSeconds(float seconds);
};

} // namespace playthrough
