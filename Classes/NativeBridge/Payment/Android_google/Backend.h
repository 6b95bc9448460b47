#pragma once

#include <cstdint>
#include <string>

namespace TQPayment {

class Manager;
class Product;

// The manager a store event goes to, fixed when the event arrives from the host: the manager
// registered at that moment, and the service session it had open. `id` 0 means no session
// was open (no manager, or its service not started) and the event is dropped.
struct StoreSession {
    Manager* manager = nullptr;
    std::uint64_t id = 0;
};

// The store back end: the host's billing class "com/brisvelutil/iabgoogle/IABPlugin". The
// host's store events reach the manager registered by the most recent back end, and only
// while that manager's service is started.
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

    // The service of this back end's manager starts or stops taking the host's events (a
    // back end that is no longer the registered one changes nothing).
    void openSession();
    void closeSession();

    // Any thread: the registered manager and its open session, as an arriving event sees them.
    static StoreSession currentSession();
    // Main thread: the session's manager while that same session is still open; null once the
    // service stopped or the manager was replaced or destroyed after the event arrived.
    static Manager* managerOf(const StoreSession& session);

private:
    Manager* m_manager;
};

} // namespace TQPayment
