#pragma once

#include <functional>

// How the level windows reach the shop and the buy windows. Each request opens the real screen
// unless an opener is set in its place (tests record the requests that way). A request that
// cannot be met (the layouts are missing) logs a line, so a window that finds the player short
// still does its own part (drops itself, stops its count-down).
class ShopLinks {
public:
    // Item types of the coin shop scene.
    static constexpr int GEM_SHOP = 0;
    static constexpr int COIN_SHOP = 1;

    using ShopOpener = std::function<void(int itemType)>;
    using EnergyOpener = std::function<void()>;
    using ToolOpener = std::function<void(int tool)>;

    static ShopLinks* getInstance();

    // Pushes the shop scene for `itemType` over the running scene.
    void openShop(int itemType);
    // Opens the energy purchase window.
    void openEnergyBuy();
    // Opens the tool purchase window for tool 0..5.
    void openToolBuy(int tool);

    // An empty opener puts the real screen back.
    void setShopOpener(ShopOpener opener) { m_shopOpener = std::move(opener); }
    void setEnergyOpener(EnergyOpener opener) { m_energyOpener = std::move(opener); }
    void setToolOpener(ToolOpener opener) { m_toolOpener = std::move(opener); }

private:
    ShopLinks() = default;
    ShopOpener m_shopOpener;
    EnergyOpener m_energyOpener;
    ToolOpener m_toolOpener;
};
