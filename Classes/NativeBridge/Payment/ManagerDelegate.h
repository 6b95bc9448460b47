#pragma once

namespace TQPayment {

class Manager;
class Product;

// Hears the store's events. The purchase results must be handled; the others are optional.
class ManagerDelegate {
public:
    virtual ~ManagerDelegate() = default;
    virtual void onServiceStarted(Manager* manager) {}
    virtual void onPurchaseSucceed(Manager* manager, Product* product) = 0;
    virtual void onPurchaseFail(Manager* manager) = 0;
    virtual void onTransactionStart(Manager* manager) {}
    virtual void onTransactionEnd(Manager* manager) {}
};

} // namespace TQPayment
