#include "Classes/NativeBridge/Payment/Loader.h"

#include "Classes/NativeBridge/TQServiceAssert.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

#include <string>

namespace TQPayment {

Manager* Loader::globalManager = nullptr;

namespace {

const char* const kStoreKey = "android_google";

std::string stringMember(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString()) {
        return "";
    }
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

// One catalogue element as a product, or null when the element is skipped.
Product* readProduct(const rapidjson::Value& element) {
    if (!element.IsObject()) {
        TQ_SERVICE_ASSERT(false, "catalogue element is not an object");
        return nullptr;
    }
    const std::string type = stringMember(element, "type");
    // Only a missing or non-text store id skips the element; an empty text is an id like any.
    const rapidjson::Value* storeId = nullptr;
    if (auto ids = element.FindMember("productIds");
        ids != element.MemberEnd() && ids->value.IsObject()) {
        if (auto found = ids->value.FindMember(kStoreKey);
            found != ids->value.MemberEnd() && found->value.IsString()) {
            storeId = &found->value;
        }
    }
    if (!storeId) {
        TQ_SERVICE_ASSERT(false, "catalogue element without a store product id");
        return nullptr;
    }
    const std::string productId(storeId->GetString(), storeId->GetStringLength());
    // The game and the store pass ids as C texts, which would end at an embedded NUL.
    if (productId.find('\0') != std::string::npos) {
        engine::log("[Payment] catalogue element refused: its store product id holds a NUL: %s",
                    engine::logText(productId).c_str());
        return nullptr;
    }

    Product* product = nullptr;
    if (type == "non-consumable") {
        product = new Product(productId);
    } else if (type == "consumable") {
        float quantity = 0;
        if (auto found = element.FindMember("quantity");
            found != element.MemberEnd() && found->value.IsNumber()) {
            quantity = static_cast<float>(found->value.GetDouble());
        }
        TQ_SERVICE_ASSERT(quantity > 0, "consumable quantity must be greater than 0");
        product = new ProductConsumable(productId, quantity);
    } else {
        TQ_SERVICE_ASSERT(false, "unknown product type");
        return nullptr;
    }
    engine::log("init product Id: %s", engine::logText(productId).c_str());
    return product;
}

} // namespace

Loader::Loader(const char* path) : m_manager(new Manager()) {
    load(path ? path : "");
}

void Loader::load(const char* path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        engine::log("[Payment] product catalogue %s not found; the store is empty", path);
        return;
    }
    std::string text;
    if (files->readResource(path, engine::file_limits::kCatalogueBytes, text) !=
        engine::fs_util::ReadError::None) {
        engine::log("[Payment] product catalogue %s is larger than %zu bytes or unreadable; the "
                    "store is empty",
                    path, engine::file_limits::kCatalogueBytes);
        return;
    }
    rapidjson::Document document;
    std::string parseError;
    if (!engine::parseJson(text, document, parseError)) {
        engine::log("[Payment] product catalogue %s is not valid JSON (%s); the store is empty",
                    path, parseError.c_str());
        return;
    }
    if (!document.IsArray()) {
        engine::log("[Payment] product catalogue %s is not a list; the store is empty", path);
        return;
    }
    for (const rapidjson::Value& element : document.GetArray()) {
        if (element.IsNull()) {
            break;
        }
        const std::string alias = element.IsObject() ? stringMember(element, "name") : "";
        if (alias.find('\0') != std::string::npos) {
            engine::log("[Payment] catalogue element refused: its name holds a NUL: %s",
                        engine::logText(alias).c_str());
            continue;
        }
        if (Product* product = readProduct(element)) {
            m_manager->addProduct(product, alias);
        }
    }
}

} // namespace TQPayment
