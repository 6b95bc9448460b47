/*
 * Routes purchase requests from the level windows. Each method tries an installed opener first,
 * then the real screen, and logs the request if that screen cannot be created.
 */
#include "game/screens/ShopLinks.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/EnergyBuy.h"
#include "game/progress/ToolBuy.h"

namespace {
engine::Singleton<ShopLinks> s_instance;
} // namespace

ShopLinks* ShopLinks::getInstance() {
    // The constructor is private, so the lambda that calls it has to be written inside a member
    // function.
    return s_instance.get([] { return new ShopLinks(); },
                          [](ShopLinks* instance) { delete instance; });
}

void ShopLinks::openShop(int itemType) {
    if (m_shopOpener) {
        // Any item type other than COIN_SHOP leads to the gem page; an installed opener receives
        // the type unchanged.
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
