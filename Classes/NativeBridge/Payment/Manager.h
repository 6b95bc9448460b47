#pragma once

#include "Classes/NativeBridge/Payment/Android_google/Backend.h"
#include "Classes/NativeBridge/Payment/ManagerDelegate.h"
#include "Classes/NativeBridge/Payment/Product.h"

#include <map>
#include <string>
#include <vector>

namespace TQPayment {

// The product catalogue and the state of the store service. Owns its products.
class Manager {
public:
    Manager();
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void setDelegate(ManagerDelegate* delegate) { m_delegate = delegate; }
    ManagerDelegate* getDelegate() const { return m_delegate; }

    // Hands the product ids (a compact JSON array) and the key to the store. Throws
    // std::runtime_error("payment delegate must be set!") when no delegate is set.
    void startService(const std::string& publicKey);
    void stopService();
    bool isStarted() const { return m_started; }
    // A delegate is set and the host reports billing initialised.
    bool isPurchaseReady() const;

    // Takes the product into the catalogue (and ownership of it). Refused, with an assertion
    // report, once billing is initialised; a second product under a known id is not stored.
    void addProduct(Product* product);
    // The same, known also by `alias`; an alias already known keeps its first product.
    void addProduct(Product* product, const std::string& alias);
    // Lookups by store product id or by alias. The text must match byte for byte: an id from
    // the host with an embedded NUL never finds the product named by its first part.
    bool hasProduct(const char* idOrAlias) const;
    Product* getProduct(const char* idOrAlias) const;
    Product* getProduct(const std::string& idOrAlias) const;
    ProductConsumable* getProductConsumable(const char* idOrAlias) const;
    const std::map<std::string, Product*>& getProducts() const { return m_products; }
    const std::vector<std::string>& getProductIds() const { return m_productIds; }

    void purchase(const char* idOrAlias);
    // The first alias (in alias order) naming the product id; "" when none does.
    std::string getAliasByProductId(const char* productId) const;
    Backend& getBackend() { return m_backend; }

    // The store's events, delivered on the main thread. A success or listing for an id that is
    // not in the catalogue is refused with a log line.
    void onServiceStarted();
    void onPurchaseSucceed(const std::string& productId);
    void onPurchaseFail();
    void onTransactionStart();
    void onTransactionEnd();
    void onItemData(const std::string& productId, const std::string& text1,
                    const std::string& text2, const std::string& text3, int number);

    // The compact JSON array of the ids, e.g. ["a","b"].
    static std::string productIdsToJson(const std::vector<std::string>& ids);

private:
    enum class Adoption { ADDED, DUPLICATE, REFUSED };
    Adoption adopt(Product* product);
    Product* find(const std::string& idOrAlias) const;

    ManagerDelegate* m_delegate = nullptr;
    bool m_started = false;
    std::map<std::string, Product*> m_products;
    std::vector<std::string> m_productIds;
    std::map<std::string, std::string> m_aliases;
    Backend m_backend; // last: registered while the catalogue above exists
};

} // namespace TQPayment
