#include "Classes/NativeBridge/Payment/Android_google/Backend.h"

#include "Classes/NativeBridge/Payment/Product.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "engine/base/Log.h"

#include <mutex>

namespace TQPayment {

namespace {

// The registration is read by the host's threads as events arrive and changed on the main
// thread; every session gets a number never used before, so an event taken in one session
// can never be delivered in a later one, even by a new manager at the same address.
struct Registration {
    std::mutex mutex;
    Manager* manager = nullptr;
    std::uint64_t openSession = 0; // 0: the manager's service is not started
    std::uint64_t lastSession = 0;
};

Registration& registration() {
    static Registration instance;
    return instance;
}

} // namespace

Backend::Backend(Manager* manager) : m_manager(manager) {
    Registration& current = registration();
    std::lock_guard<std::mutex> lock(current.mutex);
    current.manager = manager;
    current.openSession = 0;
}

Backend::~Backend() {
    shutdown();
    Registration& current = registration();
    std::lock_guard<std::mutex> lock(current.mutex);
    // A newer back end may have taken over; only our own registration is cleared.
    if (current.manager == m_manager) {
        current.manager = nullptr;
        current.openSession = 0;
    }
}

void Backend::openSession() {
    Registration& current = registration();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (current.manager == m_manager) {
        current.openSession = ++current.lastSession;
    }
}

void Backend::closeSession() {
    Registration& current = registration();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (current.manager == m_manager) {
        current.openSession = 0;
    }
}

StoreSession Backend::currentSession() {
    Registration& current = registration();
    std::lock_guard<std::mutex> lock(current.mutex);
    return {current.manager, current.openSession};
}

Manager* Backend::managerOf(const StoreSession& session) {
    Registration& current = registration();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (session.id == 0 || session.id != current.openSession ||
        session.manager != current.manager) {
        return nullptr;
    }
    return session.manager;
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
    engine::log("purchase product in Backend : %s",
                engine::logText(product->getProductId()).c_str());
    const bool consumable = dynamic_cast<ProductConsumable*>(product) != nullptr;
    TQNativeBridge::callStaticVoidMethodWithStringAndBool(
        kBillingClass, "purchase", product->getProductId().c_str(), consumable);
}

void Backend::shutdown() {
    TQNativeBridge::callStaticVoidMethod(kBillingClass, "shutdown");
}

} // namespace TQPayment
