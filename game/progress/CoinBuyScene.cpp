/*
 * Runs the shop: both item lists are loaded once, one page of rows is built at a time, and the tag
 * of a pressed buy button is the index of its pack. Coin packs are settled at once against the
 * wallet, while gem packs go out to the store and are answered later through a static callback.
 * That callback learns from g_openShop whether a shop is on screen to show a message. The gem
 * label is polled by a timer, so the code that changes the balance does not have to update it.
 */
#include "game/progress/CoinBuyScene.h"

#include "Classes/IMessageBox.h"
#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/TQAudioManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinManager.h"
#include "game/progress/ShopCatalogue.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kButtonFont = "Resource/Font/CarterOne.ttf";
constexpr const char* kAmountFont = "Resource/Font/MergePro-Bold.ttf";
const engine::Color4B kButtonOutline(21, 117, 6, 255);
const engine::Color4B kAmountOutline(35, 149, 173, 255);

// Does not own the shop. onEnter sets it; onExit and the destructor clear it, but only while it
// still points at the shop that is leaving, so one shop cannot wipe out the entry of another.
CoinBuyScene* g_openShop = nullptr;

void showMessage(const char* text) {
    if (IMessageBox* box = IMessageBox::createWithStr(text)) {
        box->showWindow();
    }
}

// Gives -1 for a null sender or one that is not a node, a value the click handlers below ignore.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

} // namespace

engine::Scene* CoinBuyScene::scene(int type) {
    // The layer is built before the scene, so a failed layout does not leave an empty scene to be
    // pushed.
    CoinBuyScene* shop = create(type);
    if (!shop) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(shop);
    return scene;
}

bool CoinBuyScene::open(int type) {
    engine::Scene* shop = scene(type);
    if (!shop) {
        engine::log("[Shop] the shop cannot be built");
        return false;
    }
    engine::Director::getInstance()->pushScene(shop);
    return true;
}

CoinBuyScene* CoinBuyScene::create(int type) {
    return engine::createAutoreleased<CoinBuyScene>(type);
}

CoinBuyScene* CoinBuyScene::openShop() {
    return g_openShop;
}

CoinBuyScene::~CoinBuyScene() {
    if (g_openShop == this) {
        g_openShop = nullptr;
    }
}

bool CoinBuyScene::init(int type) {
    if (!engine::Layer::init()) {
        return false;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    AutoSceneSize* metrics = AutoSceneSize::getInstance();
    // Step 1.
    if (auto* background = engine::Sprite::create("shop_bg.jpg")) {
        background->setScale(2);
        background->setPosition(window.width / 2, window.height / 2);
        addChild(background);
    }
    // Step 2.
    engine::Node* root = engine::ui::LayoutReader::load(LAYOUT);
    // A layout that fails to load and one without the panel end in the same failure below.
    engine::Node* panel = root ? UIUtils::seekNodeByName(root, "BasePanel") : nullptr;
    if (!panel) {
        engine::log("[Shop] %s has no BasePanel", LAYOUT);
        return false;
    }
    // Holds a reference while the panel changes parents. Without it, leaving the old parent could
    // release the panel before addChild takes it.
    engine::RefPtr<engine::Node> kept(panel);
    panel->removeFromParentAndCleanup(false);
    panel->setPosition(0, window.height);
    addChild(panel);
    m_basePanel = panel;
    // Step 3.
    const float height = metrics->screenHeight - metrics->bannerHeight;
    m_scrollView = UIUtils::seekNodeByName<engine::ui::ScrollView>(panel, "ScrollView");
    if (m_scrollView) {
        // The view gets what remains of the height after 360 units: a usable height of 1180 leaves
        // 820. The clamp keeps a very low screen from giving a negative size.
        m_scrollView->setContentSize({720, std::max(0.0f, height - 360)});
    }
    if (auto* bg = UIUtils::seekNodeByName(panel, "BgImage")) {
        bg->setContentSize({bg->getContentSize().width, std::max(0.0f, height - 240)});
    }
    // Step 4.
    UIUtils::bindButton(panel, "BackButton", [this](engine::Ref*) { backClick(); });
    if (auto* gem =
            UIUtils::bindButton(panel, "GemButton", [this](engine::Ref* b) { tabClick(b); })) {
        // tabClick reads these tags: 1 leads to the gem page and 0 to the coin page. They run
        // opposite to GEM_PAGE (0) and COIN_PAGE (1), so the page constants cannot stand in for
        // them.
        gem->setTag(1);
    }
    if (auto* coin =
            UIUtils::bindButton(panel, "CoinButton", [this](engine::Ref* b) { tabClick(b); })) {
        coin->setTag(0);
    }
    m_gemText = UIUtils::seekNodeByName<engine::ui::Text>(panel, "GemText");
    // Fills the label at once, so it is right before the timer first runs.
    refreshGem(0);
    schedule([this](float dt) { refreshGem(dt); }, GEM_REFRESH_INTERVAL, GEM_SCHEDULE);
    // Step 5.
    initData();
    if (type == COIN_PAGE) {
        createCoinBuyList();
    } else {
        createGemBuyList();
    }
    // Step 6: the call-back holds no shop, so an answer after the shop is gone is still safe.
    TQIAPManager::getInstance()->m_resultCallback = &CoinBuyScene::purchaseCallback;
    return true;
}

// The buy buttons hold only an index into these lists, so a reload has to be followed by
// rebuilding the page shown, or a tag could pick a different pack.
void CoinBuyScene::initData() {
    shop_catalogue::Pages pages = shop_catalogue::loadPages();
    m_coinItems = std::move(pages.coinItems);
    m_gemItems = std::move(pages.gemItems);
}

void CoinBuyScene::createCoinBuyList() {
    m_page = COIN_PAGE;
    createList(m_coinItems, true);
}

void CoinBuyScene::createGemBuyList() {
    m_page = GEM_PAGE;
    createList(m_gemItems, false);
}

void CoinBuyScene::createList(const std::vector<engine::RefPtr<BuyItem>>& items, bool coins) {
    // Step 1.
    if (auto* title = UIUtils::seekNodeByName<engine::Sprite>(m_basePanel, "TitleSprite")) {
        title->setTexture(coins ? "shop/title_shop_right.png" : "shop/title_shop_left.png");
    }
    // Without a scroll view the title and the page number still change, but no rows are made.
    if (!m_scrollView) {
        return;
    }
    // Clears the other page's rows first; their button tags index the other list.
    m_scrollView->removeAllChildren();
    // Step 2.
    const float width = m_scrollView->getInnerContainerSize().width;
    // The content is at least as tall as the view, so a short list still starts at the top. Rows
    // are placed downwards from that height: five items in a view no taller than 900 give a height
    // of 900 and rows at 790, 630, 470, 310 and 150.
    const float height = std::max(static_cast<float>(items.size()) * ROW_HEIGHT,
                                  m_scrollView->getContentSize().height);
    m_scrollView->setInnerContainerSize({width, height});
    // Step 3.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BuyItem& item = *items[i];
        const int tag = static_cast<int>(i);
        auto* row = engine::Sprite::create("shop/line_bg.png");
        if (!row) {
            // If the picture is missing, an empty sprite takes its place so that the button and
            // icon still have a parent.
            row = engine::Sprite::create();
        }
        const engine::Vec2 at(width / 2, height - ROW_STEP * static_cast<float>(i) - ROW_TOP);
        row->setPosition(at);
        m_scrollView->addChild(row);

        char title[48];
        if (coins) {
            std::snprintf(title, sizeof title, "   %d", item.costGem);
        } else {
            std::snprintf(title, sizeof title, "$ %.2f", static_cast<double>(item.costDollar));
        }
        auto* buy =
            coins ? engine::ui::Button::create("shop/btn_gem.png", "shop/btn_gem_pressed.png")
                  : engine::ui::Button::create("shop/btn_base.png", "shop/btn_base_pressed.png");
        buy->setPosition({470, 67});
        buy->setTag(tag);
        buy->setName("BuyButton");
        buy->setTitleFontName(kButtonFont);
        buy->setTitleFontSize(40);
        buy->setTitleText(title);
        UIUtils::styleText(buy->getTitleRenderer(), engine::Color4B::WHITE, kButtonOutline, 3, -4);
        buy->setPressedActionEnabled(true);
        // The handler captures only which kind of page it belongs to; the pack itself is found
        // from the button's tag at the time of the click.
        buy->addClickEventListener([this, coins](engine::Ref* sender) {
            if (coins) {
                buyCoinClick(sender);
            } else {
                buyGemClick(sender);
            }
        });
        row->addChild(buy);

        const std::string icon =
            coins ? shop_catalogue::coinIcon(item.get) : shop_catalogue::gemIcon(item.get);
        if (auto* picture = engine::Sprite::create(icon)) {
            picture->setAnchorPoint({0, 0.5f});
            picture->setPosition({30, 70});
            picture->setName("IconSprite");
            row->addChild(picture);
        }

        auto* amount =
            engine::ui::Text::create("\u00d7" + std::to_string(item.get), kAmountFont, 50);
        amount->setAnchorPoint({0, 0.5f});
        amount->setName("AmountText");
        UIUtils::styleText(amount, engine::Color4B::WHITE, kAmountOutline, 3, -3);
        // This label is a child of the scroll view, not of the row, so its offset starts from the
        // row's position. The button and icon use coordinates inside the row instead.
        amount->setPosition(at + engine::Vec2(-175, -10));
        m_scrollView->addChild(amount);
    }
}

// Switching pages rebuilds the rows from the lists already loaded. A tag other than 0 or 1 changes
// nothing.
void CoinBuyScene::tabClick(engine::Ref* button) {
    const int tag = tagOf(button);
    if (tag == 0) {
        createCoinBuyList();
    } else if (tag == 1) {
        createGemBuyList();
    }
}

void CoinBuyScene::buyCoinClick(engine::Ref* button) {
    TQAudioManager::getInstance()->playEffect("btn_click.mp3");
    const int tag = tagOf(button);
    // The range check also covers the -1 from tagOf, so the cast to an unsigned index below cannot
    // wrap round.
    if (tag < 0 || tag >= static_cast<int>(m_coinItems.size())) {
        return;
    }
    buyCoinPack(*m_coinItems[static_cast<std::size_t>(tag)]);
}

bool CoinBuyScene::buyCoinPack(const BuyItem& item) {
    CoinManager* wallet = CoinManager::getInstance();
    // The charge comes first and decides the sale: if the wallet refuses it, the function leaves
    // before any coins are added. A pack of 1000 coins for 50 gems asks for -50 gems, then adds
    // 1000 coins.
    if (!wallet->changeGemAmount(-item.costGem, -1)) {
        showMessage("GEM Not Enough!");
        return false;
    }
    wallet->changeCoinAmount(item.get, -1);
    const std::string coins = std::to_string(item.get);
    TQAnalytics::getInstance()->logEvent("Shop", "BuyCoins", coins.c_str());
    showMessage("Buy Succeed!");
    return true;
}

// Only starts the purchase under the pack's alias. No gems are added here; that waits for the
// store's answer in purchaseCallback.
void CoinBuyScene::buyGemClick(engine::Ref* button) {
    TQAudioManager::getInstance()->playEffect("btn_click.mp3");
    const int tag = tagOf(button);
    if (tag < 0 || tag >= static_cast<int>(m_gemItems.size())) {
        return;
    }
    TQIAPManager::getInstance()->purchaseProduct(
        m_gemItems[static_cast<std::size_t>(tag)]->name.c_str());
}

void CoinBuyScene::purchaseCallback(PaymentState state, TQPayment::Manager*,
                                    TQPayment::Product* product) {
    const bool shown = g_openShop != nullptr;
    // Only success and failure are handled; any other state passes without a message or a log
    // entry.
    if (state == PAYMENT_PURCHASE_SUCCEED) {
        const std::string alias =
            product
                ? TQIAPManager::getInstance()->getAliasByProductId(product->getProductId().c_str())
                : std::string();
        // The amount is looked up by alias rather than in m_gemItems, because there may be no shop
        // left to ask when the answer arrives.
        const std::int32_t gems = shop_catalogue::gemsForAlias(alias);
        if (gems > 0) {
            CoinManager::getInstance()->changeGemAmount(gems, -1);
        }
        // Credited: the purchase is used up.
        if (product) {
            // Kept after the credit: if the purchase were consumed first and the program stopped
            // in between, it would be used up with no gems added.
            product->consume();
        }
        TQAnalytics::getInstance()->logEvent("IAP", "succeed", alias.c_str());
        if (shown) {
            showMessage("Purchase Succeed!");
        } else {
            engine::log("[Shop] purchase answered after the shop closed: %d gems credited", gems);
        }
    } else if (state == PAYMENT_PURCHASE_FAIL) {
        TQAnalytics::getInstance()->logEvent("IAP", "failed", "");
        if (shown) {
            showMessage("Purchase Failed!");
        }
    }
}

void CoinBuyScene::gemNotEnoughCallback() {
    showMessage("GEM Not Enough!");
}

// Called by the timer with the elapsed time, which is not needed. Reading the wallet afresh picks
// up gems credited by the store callback as well as gems spent on coin packs.
void CoinBuyScene::refreshGem(float) {
    if (m_gemText) {
        m_gemText->setString(std::to_string(CoinManager::getInstance()->getCurrentGem()));
    }
}

void CoinBuyScene::backClick() {
    engine::Director::getInstance()->popScene();
}

void CoinBuyScene::onEnter() {
    engine::Layer::onEnter();
    // Set on entering rather than in init, so a shop that was built but never shown does not count
    // as open.
    g_openShop = this;
    // Paired with the stop in onExit, so the back key does not pop a scene on behalf of a shop
    // that has left the stage.
    m_backKey.listen(this, [this] { backClick(); });
}

void CoinBuyScene::onExit() {
    engine::Layer::onExit();
    if (g_openShop == this) {
        g_openShop = nullptr;
    }
    m_backKey.stop();
}
