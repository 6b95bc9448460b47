#pragma once

#include <string>

namespace TQPayment {

class Manager;

// A product the store sells. Its manager is set when the product joins a catalogue.
class Product {
public:
    explicit Product(const std::string& productId) : m_productId(productId) {}
    virtual ~Product() = default;
    Product(const Product&) = delete;
    Product& operator=(const Product&) = delete;

    // Uses up the purchases made so far; a plain product has nothing to use up.
    virtual void consume() {}

    const std::string& getProductId() const { return m_productId; }
    Manager* getManager() const { return m_manager; }
    void setManager(Manager* manager) { m_manager = manager; }

    // Has a manager and the manager is ready to sell.
    bool canBePurchased() const;
    // Asks the manager to buy this product; without a manager an assertion is reported.
    void purchase();
    void onHasBeenPurchased() { ++m_purchaseCount; }
    bool hasBeenPurchased() const { return m_purchaseCount > 0; }
    int getPurchaseCount() const { return m_purchaseCount; }

    // Listing data the store reports for the product; nothing else reads them.
    int m_listingNumber = 0;
    std::string m_listingText3;
    std::string m_listingText1;
    std::string m_listingText2;

protected:
    int m_purchaseCount = 0;
    Manager* m_manager = nullptr;
    std::string m_productId;
};

// A product bought again and again, each purchase worth `quantity` units.
class ProductConsumable : public Product {
public:
    ProductConsumable(const std::string& productId, float quantity)
        : Product(productId), m_quantity(quantity) {}
    // Reports an assertion when purchases were never consumed.
    ~ProductConsumable() override;

    void consume() override { m_purchaseCount = 0; }
    // Units bought and not yet consumed.
    float getQuantity() const { return static_cast<float>(m_purchaseCount) * m_quantity; }
    float getUnitQuantity() const { return m_quantity; }

private:
    float m_quantity;
};

} // namespace TQPayment
