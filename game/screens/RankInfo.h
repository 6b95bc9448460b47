#pragma once

#include "engine/base/Ref.h"

#include <string>

// One leaderboard entry: a portrait (a file inside "rankpic/"), the name shown under it and
// the score. The name "me" marks the player's own entry.
class RankInfo : public engine::Ref {
public:
    static constexpr const char* PLAYER_NAME = "me";

    // A new auto-released entry.
    static RankInfo* create(const std::string& picPath, const std::string& name, int score);

    const std::string& getPicPath() const { return m_picPath; }
    const std::string& getName() const { return m_name; }
    int getScore() const { return m_score; }
    bool isPlayer() const { return m_name == PLAYER_NAME; }

private:
    RankInfo() = default;

    std::string m_picPath;
    std::string m_name;
    int m_score = 0;
};
