/*
 * Starts the game's store for each test and records what its result call-back hears. SetUp
 * installs the recording call-back before it starts the store, so the "service started" event is
 * still waiting for the first deliver(); tests that want only their own events call deliver() once
 * beforehand.
 */
#include "tests/jni/StoreFixture.h"

#include "Classes/NativeBridge/Payment/Loader.h"
#include "tests/jni/JvmEnvironment.h"

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"

namespace jni_test {

std::ostream& operator<<(std::ostream& out, const StoreEvent& event) {
    return out << event.state << ":" << event.productId;
}

void StoreFixture::SetUp() {
    REQUIRE_JVM();
    m_oldRoot = engine::FileUtils::getInstance()->getResourceRoot();
    engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
    setSystemProperty("m3.iab.result", nullptr);
    // The call-back holds this fixture's pointer, so TearDown has to remove it before the fixture
    // is destroyed.
    TQIAPManager::getInstance()->m_resultCallback = [this](PaymentState state, TQPayment::Manager*,
                                                           TQPayment::Product* product) {
        m_events.push_back({state, product ? product->getProductId() : ""});
    };
    std::map<std::string, std::string> params{{"public_key", kPublicKey}};
    TQIAPManager::getInstance()->initPlugin(params);
}

void StoreFixture::TearDown() {
    if (!vmRunning()) {
        return;
    }
    setSystemProperty("m3.iab.result", nullptr);
    TQIAPManager::getInstance()->m_resultCallback = nullptr;
    if (TQPayment::Manager* manager = TQPayment::Loader::globalManager) {
        // Uses up the purchases the test left in the current manager's products.
        for (auto& entry : manager->getProducts()) {
            entry.second->consume();
        }
    }
    engine::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
}

std::vector<StoreEvent> StoreFixture::deliver() {
    m_events.clear();
    EXPECT_TRUE(drainStoreEvents());
    // Nothing may be heard yet: the list was emptied before the drain, so an entry here was
    // delivered without waiting for mainLoop.
    EXPECT_TRUE(m_events.empty()) << "store events must wait for the main thread";
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    return m_events;
}

int StoreFixture::purchaseCount() {
    int count = 0;
    if (TQPayment::Manager* manager = TQPayment::Loader::globalManager) {
        for (const auto& entry : manager->getProducts()) {
            count += entry.second->getPurchaseCount();
        }
    }
    return count;
}

} // namespace jni_test
