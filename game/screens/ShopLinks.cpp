#include "game/screens/ShopLinks.h"

#include "engine/base/Log.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/EnergyBuy.h"
#include "game/progress/ToolBuy.h"

ShopLinks* ShopLinks::getInstance() {
    static ShopLinks* instance = new ShopLinks();
    return instance;
}

void ShopLinks::openShop(int itemType) {
    if (m_shopOpener) {
        m_shopOpener(itemType);
    } else if (!CoinBuyScene::open(itemType == COIN_SHOP ? CoinBuyScene::COIN_PAGE
                                                         : CoinBuyScene::GEM_PAGE)) {
        engine::log("[ShopLinks] shop %d requested", itemType);
    }
}

void ShopLinks::openEnergyBuy() {
    if (m_energyOpener) {
        m_energyOpener();
    } else if (EnergyBuy* window = EnergyBuy::create()) {
        window->showWindow();
    } else {
        engine::log("[ShopLinks] energy window requested");
    }
}

void ShopLinks::openToolBuy(int tool) {
    if (m_toolOpener) {
        m_toolOpener(tool);
    } else if (ToolBuy* window = ToolBuy::create(tool)) {
        window->showWindow();
    } else {
        engine::log("[ShopLinks] tool window %d requested", tool);
    }
}
