// The store's billing back end without a host: the catalogue reader builds managers, which own
// a back end, but fuzzing never buys anything. Nothing here reaches the JNI bridge.
#include "Classes/NativeBridge/Payment/Android_google/Backend.h"

namespace TQPayment {

Backend::Backend(Manager* manager) : m_manager(manager) {}
Backend::~Backend() {
    (void)m_manager; // kept as the real back end keeps it, never called here
}
void Backend::initialize(const std::string&, const std::string&) {}
bool Backend::isInitialized() const {
    return false;
}
void Backend::purchase(Product*) {}
void Backend::shutdown() {}
void Backend::openSession() {}
void Backend::closeSession() {}
StoreSession Backend::currentSession() {
    return {};
}
Manager* Backend::managerOf(const StoreSession&) {
    return nullptr;
}

} // namespace TQPayment
