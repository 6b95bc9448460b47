/*
 * Keeps the level progress in memory and calls the save call-back when finishLevel improves it.
 * initLevelData must supply the lists first, since their length bounds the levels that can be
 * recorded; level n lives at index n - 1 in both.
 */
#include "Classes/TQLevelManager.h"

#include <algorithm>

void TQLevelManager::initLevelData(std::int32_t unlocked, std::vector<std::int32_t> stars,
                                   std::vector<std::int32_t> scores) {
    m_unlockedMaxLevel = unlocked;
    m_bestStars = std::move(stars);
    m_bestScores = std::move(scores);
    m_unlockShown = true;
}

namespace {

std::int32_t bestValue(const std::vector<std::int32_t>& list, std::int32_t level,
                       std::int32_t unlocked) {
    // The newest unlocked level reads as 0 whatever the list holds: with 5 unlocked, level 4 gives
    // list[3] and level 5 gives 0.
    if (level >= unlocked || level < 1 || static_cast<std::size_t>(level) > list.size()) {
        return 0;
    }
    return list[static_cast<std::size_t>(level) - 1];
}

} // namespace

std::int32_t TQLevelManager::getLevelStarNum(std::int32_t level) const {
    return bestValue(m_bestStars, level, m_unlockedMaxLevel);
}

std::int32_t TQLevelManager::getLevelBestScore(std::int32_t level) const {
    return bestValue(m_bestScores, level, m_unlockedMaxLevel);
}

void TQLevelManager::finishLevel(std::int32_t score, std::int32_t stars, std::int32_t level) {
    if (level == -1) {
        level = m_currPlayLevel;
    }
    // Both lists must hold the level; a shorter one would make the entry unreachable.
    const std::size_t length = std::min(m_bestScores.size(), m_bestStars.size());
    if (level < 1 || static_cast<std::size_t>(level) > length) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(level) - 1;
    bool stored = false;
    // Score and stars are compared separately, so the stored pair may come from different runs.
    if (score > m_bestScores[index]) {
        m_bestScores[index] = score;
        stored = true;
    }
    if (stars > m_bestStars[index]) {
        m_bestStars[index] = stars;
        stored = true;
    }
    // Finishing the newest level saves even without a new best: with 3 unlocked, finishing level 3
    // makes it 4.
    if (level == m_unlockedMaxLevel) {
        m_unlockedMaxLevel = level + 1;
        m_unlockShown = false;
        saveLevelData();
    } else if (stored) {
        saveLevelData();
    }
}

void TQLevelManager::saveLevelData() {
    if (m_saveCallback) {
        m_saveCallback();
    }
}

void TQLevelManager::clear() {
    // The call-back is dropped too, so it must be set again before progress can be saved.
    m_saveCallback = nullptr;
    m_unlockShown = false;
    m_currPlayLevel = 0;
    m_unlockedMaxLevel = 0;
    m_bestScores.clear();
    m_bestStars.clear();
}
