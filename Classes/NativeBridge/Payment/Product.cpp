/*
 * Forwards a product's purchase to its manager and reports consumables destroyed with purchases
 * left unconsumed.
 */
#include "Classes/NativeBridge/Payment/Product.h"

#include "Classes/NativeBridge/Payment/Manager.h"
#include "Classes/NativeBridge/TQServiceAssert.h"

namespace TQPayment {

bool Product::canBePurchased() const {
    return m_manager && m_manager->isPurchaseReady();
}

void Product::purchase() {
    TQ_SERVICE_ASSERT(m_manager, "product has no manager");
    if (m_manager) {
        m_manager->purchase(m_productId.c_str());
    }
}

ProductConsumable::~ProductConsumable() {
    // Two purchases of 50 units give 100 here; consume() brings it back to 0.
    TQ_SERVICE_ASSERT(getQuantity() == 0, "consumable destroyed with purchases not consumed");
}

} // namespace TQPayment
