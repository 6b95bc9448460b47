#pragma once

#include "Classes/TQWindow.h"
#include "engine/base/RefPtr.h"
#include "game/progress/BuyItem.h"
#include "game/progress/ShopCatalogue.h"

#include <vector>

// The coin window the level-lost window opens when the player lacks the coins to skip a level:
// the first four coin packs of the shop, each sold for its gems as on the shop's coin page.
class CoinBuy : public TQWindow {
public:
    static constexpr const char* LAYOUT = "CoinBuyWindow.csb";
    static constexpr std::size_t ROWS = 4;

    // Null when the layout is missing.
    static CoinBuy* create();
    bool init() override;

private:
    CoinBuy() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
    std::vector<engine::RefPtr<BuyItem>> m_packs;
};
