/*
 * Hands out the one shared wallet and passes its saving on to DataManager.
 */
#include "game/progress/CoinManager.h"

#include "engine/base/Singletons.h"
#include "game/progress/DataManager.h"

namespace {
engine::Singleton<CoinManager> s_instance;
} // namespace

CoinManager* CoinManager::getInstance() {
    // Both lambdas are written inside this member so that they can reach the private constructor.
    return s_instance.get([] { return new CoinManager(); },
                          [](CoinManager* instance) { delete instance; });
}

void CoinManager::saveData() {
    DataManager::getInstance()->savePowerAndCoin();
}
