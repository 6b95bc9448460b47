#pragma once

// Reader of the level files "maps/m%d.json": one JSON object of integers and integer arrays
// (see docs/formats.md, "Level files"). Pure: text in, stage record or error out.

#include "game/board/StageInfo.h"

#include <string>
#include <string_view>

// Why a level file was refused: the key at fault ("" for the document itself) and a reason.
struct LevelFileError {
    std::string key;
    std::string reason;
};

struct LevelFileResult {
    StageInfo stage;      // filled only when `ok`; its `stage` number is the caller's
    LevelFileError error; // set when not `ok`
    bool ok = false;
};

// Highest "Star3Score": the score bar is 1.04 times it long and must stay a 32-bit integer.
constexpr int kMaxStar3Score = 2000000000;

// Parses a level file. Every key is required; arrays must hold at least their size (longer
// ones are read up to it) and every value must be a 32-bit integer. "MaxColorCount" must be
// 2..6 and "Star3Score" 1..kMaxStar3Score, since the planner and the score bar divide by them.
// Every "Gems" code must be a starting code of the vocabulary (docs/formats.md); the error of
// one that is not names its cell.
// `base` supplies the fields the file does not carry (the level number).
LevelFileResult parseLevelFile(std::string_view text, const StageInfo& base);

// Asset name of a level's file: "maps/m%d.json".
std::string levelFileName(int level);
