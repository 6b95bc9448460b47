#pragma once

#include <functional>

// How the level windows reach the shop and the energy window, which live with the world map.
// Until those screens are installed each request only logs a line, so a window that finds
// the player short still does its own part (drops itself, stops its count-down).
class ShopLinks {
public:
    // Item types of the coin shop scene.
    static constexpr int GEM_SHOP = 0;
    static constexpr int COIN_SHOP = 1;

    using ShopOpener = std::function<void(int itemType)>;
    using EnergyOpener = std::function<void()>;

    static ShopLinks* getInstance();

    // Pushes the shop scene for `itemType` over the running scene.
    void openShop(int itemType);
    // Opens the energy purchase window.
    void openEnergyBuy();

    // An empty opener puts the logging stand-in back.
    void setShopOpener(ShopOpener opener) { m_shopOpener = std::move(opener); }
    void setEnergyOpener(EnergyOpener opener) { m_energyOpener = std::move(opener); }

private:
    ShopLinks() = default;
    ShopOpener m_shopOpener;
    EnergyOpener m_energyOpener;
};
