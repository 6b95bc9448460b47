#include "game/screens/ShopLinks.h"

#include "engine/base/Log.h"

ShopLinks* ShopLinks::getInstance() {
    static ShopLinks* instance = new ShopLinks();
    return instance;
}

void ShopLinks::openShop(int itemType) {
    if (m_shopOpener) {
        m_shopOpener(itemType);
    } else {
        engine::log("[ShopLinks] shop %d requested", itemType);
    }
}

void ShopLinks::openEnergyBuy() {
    if (m_energyOpener) {
        m_energyOpener();
    } else {
        engine::log("[ShopLinks] energy window requested");
    }
}
