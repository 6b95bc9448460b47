#pragma once

#include "Classes/TQCoinManager.h"

// The game's coins and gems; every accepted change is saved with the energy.
class CoinManager : public TQCoinManager {
public:
    static CoinManager* getInstance();

    void saveData() override;

private:
    CoinManager() = default;
};
