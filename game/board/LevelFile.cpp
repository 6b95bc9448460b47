/*
 * Turns the JSON text of a level into a checked StageInfo, or into an error naming the key at
 * fault. parseLevelFile works on a local copy of the caller's base record and fills it key by key
 * through readInt and readArray. It then checks the starting gems and the ranges, and hands the
 * copy out only when every test has passed. The helpers report through one shared LevelFileError
 * and a bool, so the first failure ends the reading and is the one reported.
 */
#include "game/board/LevelFile.h"

#include "engine/base/JsonParse.h"
#include "game/board/BoardCodes.h"

#include <rapidjson/document.h>

#include <array>
#include <cstdio>

namespace {

using Value = rapidjson::Value;

// Leaves `ok` false and the stage at its defaults, so a refused file gives no half-read record.
LevelFileResult failure(const char* key, std::string reason) {
    LevelFileResult result;
    result.error = {key, std::move(reason)};
    return result;
}

// Reads one integer member; on failure fills `error` and returns false.
bool readInt(const Value& root, const char* key, int& out, LevelFileError& error) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) {
        error = {key, "missing"};
        return false;
    }
    // IsInt also refuses numbers written with a fraction, such as 3.0, and those outside 32 bits.
    // It must come before GetInt, which requires the type to match.
    if (!it->value.IsInt()) {
        error = {key, "not a 32-bit integer"};
        return false;
    }
    out = it->value.GetInt();
    return true;
}

// Reads the first N elements of an integer array; longer arrays are read up to N.
template <std::size_t N>
bool readArray(const Value& root, const char* key, std::array<int, N>& out, LevelFileError& error) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) {
        error = {key, "missing"};
        return false;
    }
    if (!it->value.IsArray()) {
        error = {key, "not an array"};
        return false;
    }
    const auto& array = it->value;
    // Tested before the loop, because indexing past the end of a rapidjson array is not allowed.
    // With N = 3, an array of 5 passes and its last two values are not even looked at, while an
    // array of 2 is refused.
    if (array.Size() < N) {
        error = {key,
                 "holds " + std::to_string(array.Size()) + " values, needs " + std::to_string(N)};
        return false;
    }
    for (rapidjson::SizeType i = 0; i < N; ++i) {
        if (!array[i].IsInt()) {
            error = {key, "value " + std::to_string(i) + " is not a 32-bit integer"};
            return false;
        }
        // Elements are stored as they are checked, so a bad value at index 2 leaves 0 and 1
        // already overwritten. That does no harm here, since the target belongs to a local stage
        // that is dropped on failure.
        out[i] = array[i].GetInt();
    }
    return true;
}

// A starting code of the "Gems" array: empty, a time bomb, or a piece type the files may
// name with a colour 0 (random) to 7 (colourless). The swap-time combinations are not.
bool isStartingGemCode(int code) {
    if (code == board::kEmptyStartCode) {
        return true;
    }
    // Runs before the time bomb test, so a time bomb with a colour above GEM_COLOR_NONE is refused
    // too.
    if (code < 0 || board::gemColor(code) > GEM_COLOR_NONE) {
        return false;
    }
    if (board::isTimeBomb(code)) {
        return true;
    }
    const int type = board::gemType(code);
    return (type >= GEM_NORMAL && type <= GEM_GOLD) || type == GEM_PLAIN_19 || type == GEM_PLAIN_20;
}

// Stops at the first bad cell, so a file with several wrong codes reports the one with the lowest
// cell index.
bool checkGemCodes(const StageInfo& stage, LevelFileError& error) {
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        const int code = stage.gems[static_cast<std::size_t>(cell)];
        if (!isStartingGemCode(code)) {
            error = {"Gems", "cell " + std::to_string(cell) + " (row " +
                                 std::to_string(board::rowOf(cell)) + ", column " +
                                 std::to_string(board::colOf(cell)) + "): " + std::to_string(code) +
                                 " is not a gem code"};
            return false;
        }
    }
    return true;
}

} // namespace

LevelFileResult parseLevelFile(std::string_view text, const StageInfo& base) {
    rapidjson::Document document;
    std::string parseError;
    if (!engine::parseJson(text, document, parseError)) {
        return failure("", "not valid JSON: " + parseError);
    }
    if (!document.IsObject()) {
        return failure("", "the root is not an object");
    }

    // Starting from `base` keeps the fields that no key below overwrites.
    StageInfo stage = base;
    LevelFileError error;
    // The && chain stops at the first failure, so `error` describes the earliest bad key in this
    // order, not in the order of the file. checkGemCodes has to stay last, as it needs stage.gems
    // filled.
    const bool read = readInt(document, "MaxColorCount", stage.maxColorCount, error) &&
                      readInt(document, "MaxGoldCount", stage.maxGoldCount, error) &&
                      readInt(document, "MaxGemTimeCount", stage.maxGemTimeCount, error) &&
                      readInt(document, "MaxGemEggCount", stage.maxGemEggCount, error) &&
                      readInt(document, "MaxGemTimebombCount", stage.maxGemTimebombCount, error) &&
                      readInt(document, "Star3Score", stage.star3Score, error) &&
                      readInt(document, "Star2Score", stage.star2Score, error) &&
                      readInt(document, "Star1Score", stage.star1Score, error) &&
                      readArray(document, "WinConditions", stage.winConditions, error) &&
                      readArray(document, "LoseConditions", stage.loseConditions, error) &&
                      readArray(document, "Blocks", stage.blocks, error) &&
                      readArray(document, "Gems", stage.gems, error) && checkGemCodes(stage, error);
    if (!read) {
        LevelFileResult result;
        result.error = error;
        return result;
    }
    // The range tests come after all reading, so a missing or malformed key is reported ahead of a
    // value out of range.
    if (stage.maxColorCount < 2 || stage.maxColorCount > 6) {
        return failure("MaxColorCount", "must be 2..6");
    }
    if (stage.star3Score < 1 || stage.star3Score > kMaxStar3Score) {
        return failure("Star3Score", "must be 1.." + std::to_string(kMaxStar3Score));
    }

    // Reached only once every check has passed; this is the one place that sets `ok`.
    LevelFileResult result;
    result.stage = stage;
    result.ok = true;
    return result;
}

// The longest int takes 11 characters, so the name needs at most 6 + 11 + 5 plus the terminator,
// 23 bytes, and is never cut.
std::string levelFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "maps/m%d.json", level);
    return name;
}
