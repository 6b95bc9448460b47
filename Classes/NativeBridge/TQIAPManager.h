#pragma once

#include "Classes/NativeBridge/Payment/Manager.h"

#include <functional>
#include <map>
#include <string>

// The store event handed to the game's call-back.
enum PaymentState {
    PAYMENT_SERVICE_STARTED = 0,
    PAYMENT_PURCHASE_SUCCEED = 1,
    PAYMENT_PURCHASE_FAIL = 2,
    PAYMENT_TRANSACTION_START = 3,
    PAYMENT_TRANSACTION_END = 4,
};

// The game's store: loads the catalogue at start-up, buys gem packs by alias and forwards every
// store event to one call-back (set by the shop screen).
class TQIAPManager : public TQPayment::ManagerDelegate {
public:
    using ResultCallback =
        std::function<void(PaymentState, TQPayment::Manager*, TQPayment::Product*)>;

    static TQIAPManager* getInstance();

    // Loads "PaymentConfig.json" and starts the service with params["public_key"] ("" when
    // absent). The key goes to the store only; it is never logged.
    void initPlugin(std::map<std::string, std::string>& params);
    void purchaseProduct(const char* alias);
    std::string getAliasByProductId(const char* productId);

    void onServiceStarted(TQPayment::Manager* manager) override;
    void onPurchaseSucceed(TQPayment::Manager* manager, TQPayment::Product* product) override;
    void onPurchaseFail(TQPayment::Manager* manager) override;
    void onTransactionStart(TQPayment::Manager* manager) override;
    void onTransactionEnd(TQPayment::Manager* manager) override;

    ResultCallback m_resultCallback;

private:
    TQIAPManager() = default;
    void report(PaymentState state, TQPayment::Manager* manager, TQPayment::Product* product);
};
