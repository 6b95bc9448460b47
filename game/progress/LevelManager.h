#pragma once

#include "Classes/TQLevelManager.h"

// The game's level progress singleton; empty until the saved data is loaded.
class LevelManager : public TQLevelManager {
public:
    static LevelManager* getInstance();

    // Back to the empty state of a new instance (no call-back, nothing unlocked); the simulator
    // starts every play from it.
    void reset() { clear(); }

private:
    LevelManager() = default;
};
