#pragma once

#include <string>

namespace TQPayment {

class Manager;
class Product;

// The store back end: the host's billing class "com/brisvelutil/iabgoogle/IABPlugin". The
// host's store events reach the manager registered by the most recent back end.
class Backend {
public:
    static constexpr const char* kBillingClass = "com/brisvelutil/iabgoogle/IABPlugin";

    explicit Backend(Manager* manager);
    // Shuts billing down and unregisters its manager.
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    void initialize(const std::string& productIdsJson, const std::string& publicKey);
    bool isInitialized() const;
    bool isPurchaseReady() const { return true; }
    void purchase(Product* product);
    void shutdown();

    // The manager the store's events go to; null when none is registered.
    static Manager* registeredManager();

private:
    Manager* m_manager;
};

} // namespace TQPayment
