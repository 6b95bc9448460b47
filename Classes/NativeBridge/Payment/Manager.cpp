#include "Classes/NativeBridge/Payment/Manager.h"

#include "Classes/NativeBridge/TQServiceAssert.h"
#include "engine/base/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <stdexcept>

namespace TQPayment {

Manager::Manager() : m_backend(this) {}

Manager::~Manager() {
    for (auto& entry : m_products) {
        delete entry.second;
    }
    m_products.clear();
}

std::string Manager::productIdsToJson(const std::vector<std::string>& ids) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& id : ids) {
        writer.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void Manager::startService(const std::string& publicKey) {
    if (m_started) {
        TQ_SERVICE_ASSERT(false, "payment service already started");
        return;
    }
    if (!m_delegate) {
        throw std::runtime_error("payment delegate must be set!");
    }
    // Events are taken from here on: the host may report the service started before
    // initialize returns.
    m_backend.openSession();
    m_backend.initialize(productIdsToJson(m_productIds), publicKey);
    m_started = true;
}

void Manager::stopService() {
    m_backend.closeSession();
    m_backend.shutdown();
    m_started = false;
}

bool Manager::isPurchaseReady() const {
    return m_delegate && m_backend.isInitialized();
}

void Manager::addProduct(Product* product) {
    if (adopt(product) != Adoption::ADDED) {
        delete product; // the manager owns what it is handed; a product not stored is freed
    }
}

Manager::Adoption Manager::adopt(Product* product) {
    if (m_backend.isInitialized()) {
        TQ_SERVICE_ASSERT(false, "products cannot be added once billing is initialised");
        return Adoption::REFUSED;
    }
    if (!product) {
        TQ_SERVICE_ASSERT(false, "null product");
        return Adoption::REFUSED;
    }
    const bool known = find(product->getProductId()) != nullptr;
    TQ_SERVICE_ASSERT(!known, "product id already known");
    // An existing entry is kept; the newcomer still belongs to this manager.
    m_products.emplace(product->getProductId(), product);
    product->setManager(this);
    if (m_products.at(product->getProductId()) != product) {
        return Adoption::DUPLICATE;
    }
    return Adoption::ADDED;
}

void Manager::addProduct(Product* product, const std::string& alias) {
    TQ_SERVICE_ASSERT(m_aliases.find(alias) == m_aliases.end(), "product alias already known");
    const Adoption adoption = adopt(product);
    if (adoption == Adoption::REFUSED) {
        delete product; // the catalogue hands its products over; nothing else would free it
        return;
    }
    const std::string id = product->getProductId();
    if (adoption == Adoption::DUPLICATE) {
        delete product; // the product first stored under this id stays the one sold
    }
    m_aliases.emplace(alias, id);
    if (std::find(m_productIds.begin(), m_productIds.end(), id) == m_productIds.end()) {
        m_productIds.push_back(id);
    }
    engine::log("Add Product : %s , %s", engine::logText(alias).c_str(),
                engine::logText(id).c_str());
}

// Ids and aliases match byte for byte, embedded NULs and all.
Product* Manager::find(const std::string& idOrAlias) const {
    if (auto byId = m_products.find(idOrAlias); byId != m_products.end()) {
        return byId->second;
    }
    if (auto byAlias = m_aliases.find(idOrAlias); byAlias != m_aliases.end()) {
        if (auto product = m_products.find(byAlias->second); product != m_products.end()) {
            return product->second;
        }
    }
    return nullptr;
}

bool Manager::hasProduct(const char* idOrAlias) const {
    return idOrAlias && find(idOrAlias) != nullptr;
}

Product* Manager::getProduct(const char* idOrAlias) const {
    return getProduct(std::string(idOrAlias ? idOrAlias : ""));
}

Product* Manager::getProduct(const std::string& idOrAlias) const {
    engine::log("******* Manager getProduct *******");
    engine::log("Get Product By Id or Alias : %s", engine::logText(idOrAlias).c_str());
    Product* product = find(idOrAlias);
    if (!product) {
        engine::log("******* Manager getProduct FAILED *******");
        TQ_SERVICE_ASSERT(false, "unknown product");
    }
    return product;
}

ProductConsumable* Manager::getProductConsumable(const char* idOrAlias) const {
    return dynamic_cast<ProductConsumable*>(getProduct(idOrAlias));
}

void Manager::purchase(const char* idOrAlias) {
    if (!isPurchaseReady()) {
        TQ_SERVICE_ASSERT(false, "store not ready for purchases");
        return;
    }
    if (Product* product = getProduct(idOrAlias)) {
        m_backend.purchase(product);
    }
}

std::string Manager::getAliasByProductId(const char* productId) const {
    const std::string id = productId ? productId : "";
    engine::log("******* getAliasByProductId : %s *******", engine::logText(id).c_str());
    std::string alias;
    for (const auto& [name, aliasedId] : m_aliases) {
        if (aliasedId == id) {
            alias = name;
            break;
        }
    }
    engine::log("******* getAliasByProductId AliasId : %s *******", engine::logText(alias).c_str());
    return alias;
}

void Manager::onServiceStarted() {
    if (m_delegate) {
        m_delegate->onServiceStarted(this);
    }
}

void Manager::onPurchaseSucceed(const std::string& productId) {
    Product* product = getProduct(productId);
    if (!product) {
        engine::log("[Payment] purchase success for an unknown product refused: %s",
                    engine::logText(productId).c_str());
        return;
    }
    product->onHasBeenPurchased();
    if (m_delegate) {
        m_delegate->onPurchaseSucceed(this, product);
    }
}

void Manager::onPurchaseFail() {
    if (m_delegate) {
        m_delegate->onPurchaseFail(this);
    }
}

void Manager::onTransactionStart() {
    if (m_delegate) {
        m_delegate->onTransactionStart(this);
    }
}

void Manager::onTransactionEnd() {
    if (m_delegate) {
        m_delegate->onTransactionEnd(this);
    }
}

void Manager::onItemData(const std::string& productId, const std::string& text1,
                         const std::string& text2, const std::string& text3, int number) {
    Product* product = getProduct(productId);
    if (!product) {
        engine::log("[Payment] listing data for an unknown product ignored: %s",
                    engine::logText(productId).c_str());
        return;
    }
    product->m_listingText1 = text1;
    product->m_listingText2 = text2;
    product->m_listingText3 = text3;
    product->m_listingNumber = number;
}

} // namespace TQPayment
