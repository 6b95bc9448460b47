#pragma once

#include <cstdint>

// The two currencies. A change that would go below zero (or past the largest amount) is
// refused and saves nothing; an accepted change is saved at once through `saveData()`.
class TQCoinManager {
public:
    virtual ~TQCoinManager() = default;

    std::int32_t getCurrentCoin() const { return m_currentCoin; }
    std::int32_t getCurrentGem() const { return m_currentGem; }

    // Set when loading: no check, no save.
    void initCoinAmount(std::int32_t amount) { m_currentCoin = amount; }
    void initGemAmount(std::int32_t amount) { m_currentGem = amount; }

    // `tag` is ignored (callers pass -1).
    bool changeCoinAmount(std::int32_t delta, int tag);
    bool changeGemAmount(std::int32_t delta, int tag);

    virtual void saveData() {}

protected:
    std::int32_t m_currentGem = 0;
    std::int32_t m_currentCoin = 0;

private:
    bool changeAmount(std::int32_t& amount, std::int32_t delta);
};
