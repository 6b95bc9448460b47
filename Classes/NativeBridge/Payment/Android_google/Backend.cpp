#include "Classes/NativeBridge/Payment/Android_google/Backend.h"

#include "Classes/NativeBridge/Payment/Product.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "engine/base/Log.h"

namespace TQPayment {

namespace {
Manager* g_registeredManager = nullptr;
} // namespace

Backend::Backend(Manager* manager) : m_manager(manager) {
    g_registeredManager = manager;
}

Backend::~Backend() {
    shutdown();
    // A newer back end may have taken over; only our own registration is cleared.
    if (g_registeredManager == m_manager) {
        g_registeredManager = nullptr;
    }
}

Manager* Backend::registeredManager() {
    return g_registeredManager;
}

void Backend::initialize(const std::string& productIdsJson, const std::string& publicKey) {
    TQNativeBridge::callStaticVoidMethodWithString(kBillingClass, "initialize",
                                                   productIdsJson.c_str(), publicKey.c_str());
}

bool Backend::isInitialized() const {
    return TQNativeBridge::callStaticBoolMethod(kBillingClass, "isInitialized");
}

void Backend::purchase(Product* product) {
    if (!product) {
        return;
    }
    engine::log("purchase product in Backend : %s", product->getProductId().c_str());
    const bool consumable = dynamic_cast<ProductConsumable*>(product) != nullptr;
    TQNativeBridge::callStaticVoidMethodWithStringAndBool(
        kBillingClass, "purchase", product->getProductId().c_str(), consumable);
}

void Backend::shutdown() {
    TQNativeBridge::callStaticVoidMethod(kBillingClass, "shutdown");
}

} // namespace TQPayment
