/*
 * Runs the real shop over process-wide singletons, with a fixed clock, a temporary data folder and
 * a store that answers only when a test tells it to. SetUp prepares clock, screen and assets
 * before the saved data is loaded, then hooks the analytics and starts the purchase manager. A
 * test usually calls setWallet, openShop and tapRow, then one of the answer methods, and steps
 * frames before reading the message on show. Because the singletons outlive each test, TearDown
 * must undo the hooks that point into the fixture.
 */
#include "tests/shop/ShopFixture.h"

#include "Classes/IMessageBox.h"
#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/NativeBridge/TQIAPManager.h"
#include "Classes/TQAudioManager.h"
#include "Classes/TQDate.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AppDelegate.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "tests/support/RunningLayer.h"

#include <map>

void ShopFixture::SetUp() {
    SceneFixture::SetUp();
    m_clock = engine::installTestClock(kNow, 0);
    engine::Director::getInstance()->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(M3_ASSET_DIR);
    files->setSearchPaths(AppDelegate::searchPaths());
    engine::setAudioBackend(nullptr);
    restart();

    // Flattens an event into one line, such as "Shop BuyCoins=1200", which tests compare whole.
    // The sink holds this fixture's pointer, so TearDown has to remove it.
    TQAnalytics::getInstance()->setEventSink([this](const TQAnalyticsEvent& event) {
        std::string line = event.name;
        for (const auto& [key, value] : event.params) {
            line += " " + key + "=" + value;
        }
        m_events.push_back(line);
    });
    // The shipped catalogue, started without a host: the test answers for the store.
    std::map<std::string, std::string> params;
    TQIAPManager::getInstance()->initPlugin(params);
    step();
}

// The purchase callback and the event sink go first, so nothing reports to the shop or the fixture
// while the scene is taken down. The test clock stays installed until the base class has finished.
void ShopFixture::TearDown() {
    TQIAPManager::getInstance()->m_resultCallback = nullptr;
    TQAnalytics::getInstance()->setEventSink(nullptr);
    SceneFixture::TearDown();
    engine::setClock(nullptr);
}

void ShopFixture::restart() {
    // The store read back from its file; loading sets every owner from it.
    engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
    // The owners are emptied before loading, so a value that was never saved cannot survive in
    // memory and pass for a saved one.
    DataManager::getInstance()->reset();
    DataManager::getInstance()->loadGameData();
}

void ShopFixture::setWallet(int coinCount, int gemCount, int power) {
    CoinManager::getInstance()->initCoinAmount(coinCount);
    CoinManager::getInstance()->initGemAmount(gemCount);
    EnergyManager::getInstance()->setPower(power);
    // The last recovery is set to the test clock's own time, so no time has passed from which
    // energy could be regained. kNow fits the 32-bit field, being below 2147483647.
    EnergyManager::getInstance()->setLastRecoveryTime(static_cast<std::int32_t>(kNow));
    DataManager::getInstance()->savePowerAndCoin();
}

int ShopFixture::coins() const {
    return CoinManager::getInstance()->getCurrentCoin();
}

int ShopFixture::gems() const {
    return CoinManager::getInstance()->getCurrentGem();
}

CoinBuyScene* ShopFixture::openShop(int page) {
    if (!CoinBuyScene::open(page)) {
        return nullptr;
    }
    step();
    return runningShop();
}

CoinBuyScene* ShopFixture::runningShop() {
    return testing_support::runningLayer<CoinBuyScene>();
}

// Counts rows from 0 by their BuyButton, so children without one, such as the amount labels, do
// not shift the number.
void ShopFixture::tapRow(CoinBuyScene* shop, int row) {
    engine::Node* inner = shop->getScrollView()->getInnerContainer();
    int seen = 0;
    for (engine::Node* child : inner->getChildren()) {
        if (auto* button = UIUtils::seekNodeByName<engine::ui::Button>(child, "BuyButton")) {
            if (seen++ == row) {
                tapNode(button);
                // Leaves at once after the tap, because the tap may rebuild the very child list
                // this loop walks.
                return;
            }
        }
    }
    ADD_FAILURE() << "no row " << row;
}

// The product is marked as purchased before the manager is told, the state in which the success
// handler expects to find it. A failed ASSERT only leaves this helper; the calling test carries
// on.
void ShopFixture::answerSuccess(const std::string& alias) {
    TQPayment::Manager* manager = TQPayment::Loader::globalManager;
    ASSERT_NE(manager, nullptr);
    TQPayment::Product* product = manager->getProduct(alias);
    ASSERT_NE(product, nullptr) << alias;
    product->onHasBeenPurchased();
    TQIAPManager::getInstance()->onPurchaseSucceed(manager, product);
}

void ShopFixture::answerFailure() {
    TQIAPManager::getInstance()->onPurchaseFail(TQPayment::Loader::globalManager);
}

void ShopFixture::open(TQWindow* window) {
    ASSERT_NE(window, nullptr);
    window->showWindow();
    // Steps 1.07 seconds in all, after which the window can be tapped.
    stepSeconds(0.4f + 0.62f + 0.05f);
}

void ShopFixture::tapButton(TQWindow* window, const std::string& name) {
    engine::Node* button = UIUtils::seekNodeByName(window, name);
    // A button not found from the window itself is looked for again from its content node.
    if (!button) {
        button = UIUtils::seekNodeByName(window->getContentNode(), name);
    }
    ASSERT_NE(button, nullptr) << name;
    tapNode(button);
}

std::string ShopFixture::shownMessage() {
    // The cast gives null both when no window is open and when the top one is not a message box,
    // so either case reads as "".
    auto* box = dynamic_cast<IMessageBox*>(TQWindowsManager::getInstance()->getTopWindow());
    return box ? box->getMessage() : std::string();
}

int ShopFixture::windowCount() {
    return TQWindowsManager::getInstance()->getWindowCount();
}
