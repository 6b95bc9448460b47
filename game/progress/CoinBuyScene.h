#pragma once

#include "Classes/BackKeyListener.h"
#include "Classes/NativeBridge/TQIAPManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/progress/BuyItem.h"

#include <vector>

namespace engine {
class Ref;
namespace ui {
class ScrollView;
class Text;
} // namespace ui
} // namespace engine

// The shop: a full-screen layer in a scene of its own, pushed over the running scene. Two
// pages from "shop.json": gem packs bought in the store, and coin packs bought with gems.
// The back button (or the back key, once no window is open) pops it.
class CoinBuyScene : public engine::Layer {
public:
    // BUY_ITEM_TYPE: the page the shop opens on (any type but COIN_PAGE opens the gem page).
    static constexpr int GEM_PAGE = 0;
    static constexpr int COIN_PAGE = 1;
    static constexpr const char* LAYOUT = "CoinBuy.csb";
    static constexpr const char* GEM_SCHEDULE = "GemSchedule";
    static constexpr float GEM_REFRESH_INTERVAL = 0.2f;
    // Row spacing and the scroll content's minimum height per row.
    static constexpr float ROW_STEP = 160, ROW_TOP = 110, ROW_HEIGHT = 180;

    // A new scene holding a new shop layer; null when the layout cannot be loaded.
    static engine::Scene* scene(int type);
    // Pushes a new shop over the running scene; false (and a log line) when it cannot be built.
    static bool open(int type);
    static CoinBuyScene* create(int type);

    // The shop that is open now (entered and not yet left), or null.
    static CoinBuyScene* openShop();

    using engine::Layer::init;
    bool init(int type);
    void initData();
    void createCoinBuyList();
    void createGemBuyList();
    void tabClick(engine::Ref* button);
    void buyCoinClick(engine::Ref* button);
    void buyGemClick(engine::Ref* button);
    // The store's answer. It credits the gems even when the shop has been closed meanwhile
    // (the purchase is paid); only an open shop shows the message.
    static void purchaseCallback(PaymentState state, TQPayment::Manager* manager,
                                 TQPayment::Product* product);
    void gemNotEnoughCallback();
    // Sells a coin pack for its gems: "Buy Succeed!", or "GEM Not Enough!" and nothing changes.
    // True when sold. The coin window sells the same packs.
    static bool buyCoinPack(const BuyItem& item);
    void refreshGem(float dt);
    void backClick();

    void onEnter() override;
    void onExit() override;

    const std::vector<engine::RefPtr<BuyItem>>& getCoinItems() const { return m_coinItems; }
    const std::vector<engine::RefPtr<BuyItem>>& getGemItems() const { return m_gemItems; }
    engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getBasePanel() const { return m_basePanel; }
    // The page shown now: COIN_PAGE or GEM_PAGE.
    int getPage() const { return m_page; }

private:
    CoinBuyScene() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
    ~CoinBuyScene() override;
    // Rebuilds the scroll view with one row per item.
    void createList(const std::vector<engine::RefPtr<BuyItem>>& items, bool coins);

    engine::ui::ScrollView* m_scrollView = nullptr;
    engine::Node* m_basePanel = nullptr;
    engine::ui::Text* m_gemText = nullptr;
    BackKeyListener m_backKey;
    std::vector<engine::RefPtr<BuyItem>> m_coinItems;
    std::vector<engine::RefPtr<BuyItem>> m_gemItems;
    int m_page = GEM_PAGE;
};
