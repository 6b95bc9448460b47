#pragma once

#include <array>

// Game modes. Only numbered levels read from their level file exist.
enum GAMEMODE { GAMEMODE_LEVEL = 0 };

// Kind of ready count-down the HUD plays before a level.
enum GAMEMODE_TYPE { READY_COUNTDOWN = 0, READY_GO = 1 };

// The record of the level being played, read from "maps/m%d.json". The star thresholds are
// stored three, two, one.
struct StageInfo {
    int stage = 0;
    int maxColorCount = 0;
    int maxGoldCount = 0;
    int maxGemTimeCount = 0;
    int maxGemEggCount = 0;
    int maxGemTimebombCount = 0;
    int star3Score = 0;
    int star2Score = 0;
    int star1Score = 0;
    std::array<int, 12> winConditions{};
    std::array<int, 2> loseConditions{};
    std::array<int, 90> blocks{};
    std::array<int, 90> gems{};
};
