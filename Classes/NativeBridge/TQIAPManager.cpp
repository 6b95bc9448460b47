/*
 * Connects the game to the store: it starts billing, takes purchase requests by alias and passes
 * store events to one result callback. initPlugin gets a manager from the loader, registers itself
 * as the delegate and publishes the manager in Loader::globalManager, where the other methods find
 * it. While no manager is published, a purchase request does nothing. The delegate methods all go
 * through report(), each with its own state code.
 */
#include "Classes/NativeBridge/TQIAPManager.h"

#include "Classes/NativeBridge/Payment/Loader.h"
#include "engine/base/Log.h"
#include "engine/base/Singletons.h"

namespace {
engine::Singleton<TQIAPManager> s_instance;
} // namespace

TQIAPManager* TQIAPManager::getInstance() {
    return s_instance.get([] { return new TQIAPManager(); },
                          [](TQIAPManager* instance) { delete instance; });
}

void TQIAPManager::initPlugin(std::map<std::string, std::string>& params) {
    auto found = params.find("public_key");
    const std::string publicKey = found != params.end() ? found->second : std::string();

    // A second start-up replaces the catalogue; the old manager's back end shuts down first so
    // the new products can join before billing starts again.
    delete TQPayment::Loader::globalManager;
    // Cleared so that nothing reaches the deleted manager while the new one loads.
    TQPayment::Loader::globalManager = nullptr;

    TQPayment::Loader loader("PaymentConfig.json");
    TQPayment::Manager* manager = loader.getManager();
    // Set before startService below, so that the start event already finds its delegate.
    manager->setDelegate(this);
    TQPayment::Loader::globalManager = manager;
    if (!manager->isStarted()) {
        manager->startService(publicKey);
    }
}

void TQIAPManager::purchaseProduct(const char* alias) {
    engine::log("******* TQIAPManager purchaseProduct *******");
    TQPayment::Manager* manager = TQPayment::Loader::globalManager;
    if (!manager) {
        return;
    }
    // When no product comes back the request ends here, without a failure event.
    if (TQPayment::Product* product = manager->getProduct(alias)) {
        product->purchase();
    }
}

std::string TQIAPManager::getAliasByProductId(const char* productId) {
    // Null is replaced for the log only; the lookup gets the pointer as passed.
    engine::log("******* getAliasByProductId : %s *******", productId ? productId : "");
    TQPayment::Manager* manager = TQPayment::Loader::globalManager;
    return manager ? manager->getAliasByProductId(productId) : std::string();
}

// `product` is null for every state except a successful purchase; with no callback set the event
// is dropped.
void TQIAPManager::report(PaymentState state, TQPayment::Manager* manager,
                          TQPayment::Product* product) {
    if (m_resultCallback) {
        m_resultCallback(state, manager, product);
    }
}

void TQIAPManager::onServiceStarted(TQPayment::Manager* manager) {
    report(PAYMENT_SERVICE_STARTED, manager, nullptr);
}

void TQIAPManager::onPurchaseSucceed(TQPayment::Manager* manager, TQPayment::Product* product) {
    report(PAYMENT_PURCHASE_SUCCEED, manager, product);
}

void TQIAPManager::onPurchaseFail(TQPayment::Manager* manager) {
    report(PAYMENT_PURCHASE_FAIL, manager, nullptr);
}

void TQIAPManager::onTransactionStart(TQPayment::Manager* manager) {
    report(PAYMENT_TRANSACTION_START, manager, nullptr);
}

void TQIAPManager::onTransactionEnd(TQPayment::Manager* manager) {
    report(PAYMENT_TRANSACTION_END, manager, nullptr);
}
