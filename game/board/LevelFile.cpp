#include "game/board/LevelFile.h"

#include <rapidjson/document.h>

#include <array>
#include <cstdio>

namespace {

using Value = rapidjson::Value;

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
        out[i] = array[i].GetInt();
    }
    return true;
}

} // namespace

LevelFileResult parseLevelFile(std::string_view text, const StageInfo& base) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) {
        return failure("", "not valid JSON");
    }
    if (!document.IsObject()) {
        return failure("", "the root is not an object");
    }

    StageInfo stage = base;
    LevelFileError error;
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
                      readArray(document, "Gems", stage.gems, error);
    if (!read) {
        LevelFileResult result;
        result.error = error;
        return result;
    }
    if (stage.maxColorCount < 2 || stage.maxColorCount > 6) {
        return failure("MaxColorCount", "must be 2..6");
    }
    if (stage.star3Score < 1) {
        return failure("Star3Score", "must be at least 1");
    }

    LevelFileResult result;
    result.stage = stage;
    result.ok = true;
    return result;
}

std::string levelFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "maps/m%d.json", level);
    return name;
}
