/*
 * Applies signed changes to the two balances through one shared check, so both keep the same
 * limits and save in the same way.
 */
#include "Classes/TQCoinManager.h"

#include "engine/base/Log.h"

#include <limits>

bool TQCoinManager::changeAmount(std::int32_t& amount, std::int32_t delta) {
    // Added in 64 bits, because 2147483647 + 1 would overflow 32 bits before the tests below could
    // refuse it.
    const std::int64_t result = static_cast<std::int64_t>(amount) + delta;
    if (result < 0) {
        return false;
    }
    if (result > std::numeric_limits<std::int32_t>::max()) {
        engine::log("[TQCoinManager] change of %d refused: amount would overflow", delta);
        return false;
    }
    amount = static_cast<std::int32_t>(result);
    saveData();
    return true;
}

bool TQCoinManager::changeCoinAmount(std::int32_t delta, int /*tag*/) {
    return changeAmount(m_currentCoin, delta);
}

bool TQCoinManager::changeGemAmount(std::int32_t delta, int /*tag*/) {
    return changeAmount(m_currentGem, delta);
}
