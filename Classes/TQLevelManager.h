#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

// The player's progress through the numbered levels (from 1): best stars and best score of
// each level, the highest unlocked level and the level being played. Every change that
// matters is saved at once through the save call-back.
class TQLevelManager : public engine::Ref {
public:
    using SaveCallback = std::function<void()>;

    void initLevelData(std::int32_t unlocked, std::vector<std::int32_t> stars,
                       std::vector<std::int32_t> scores);

    std::int32_t getUnlockedMaxLevel() const { return m_unlockedMaxLevel; }
    // 0 for the newest unlocked level, any level above it, levels below 1 and levels past
    // the end of the lists.
    std::int32_t getLevelStarNum(std::int32_t level) const;
    std::int32_t getLevelBestScore(std::int32_t level) const;

    void setCurrPlayLevel(std::int32_t level) { m_currPlayLevel = level; }
    std::int32_t getCurrPlayLevel() const { return m_currPlayLevel; }

    // Records a finished level (-1: the level being played). Unlocks the next level when it
    // was the newest one; saves when anything changed.
    void finishLevel(std::int32_t score, std::int32_t stars, std::int32_t level = -1);

    void saveLevelData();
    void setSaveCallback(SaveCallback callback) { m_saveCallback = std::move(callback); }

    bool isUnlockShown() const { return m_unlockShown; }
    void setUnlockShown(bool shown) { m_unlockShown = shown; }

    const std::vector<std::int32_t>& getBestStars() const { return m_bestStars; }
    const std::vector<std::int32_t>& getBestScores() const { return m_bestScores; }

protected:
    // Back to the empty state before `initLevelData`.
    void clear();

private:
    SaveCallback m_saveCallback;
    bool m_unlockShown = false;
    std::int32_t m_currPlayLevel = 0;
    std::int32_t m_unlockedMaxLevel = 0;
    std::vector<std::int32_t> m_bestScores;
    std::vector<std::int32_t> m_bestStars;
};
