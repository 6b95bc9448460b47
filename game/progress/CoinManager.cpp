#include "game/progress/CoinManager.h"

#include "game/progress/DataManager.h"

CoinManager* CoinManager::getInstance() {
    static CoinManager* instance = new CoinManager();
    return instance;
}

void CoinManager::saveData() {
    DataManager::getInstance()->savePowerAndCoin();
}
