/*
 * Turns the shop's JSON text into two lists of packs and answers price, credit and picture
 * questions from fixed rules. loadPages reads a size-limited file and passes its text to
 * parsePages, which runs readPage once per page with the reader for that kind of entry. A bad
 * entry is dropped alone, and a bad page does not stop the other one. The remaining functions keep
 * no state and never look at the file.
 */
#include "game/progress/ShopCatalogue.h"

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

#include <array>
#include <cmath>
#include <utility>

namespace shop_catalogue {

namespace {

constexpr std::size_t kMaxAliasBytes = 64;

struct AliasGems {
    std::string_view alias;
    std::int32_t gems;
};
constexpr std::array<AliasGems, 4> kAliasGems{
    {{"gem300", 300}, {"gem800", 800}, {"gem2000", 2000}, {"gem10000", 10000}}};

constexpr std::array<std::int32_t, 6> kToolPrices{150, 150, 300, 200, 400, 200};

// An integer member within 0..kMaxAmount.
bool readAmount(const rapidjson::Value& entry, const char* key, std::int32_t& out) {
    auto found = entry.FindMember(key);
    // IsInt64 is false for a number written with a fraction, so 300 passes and 300.0 is refused.
    if (found == entry.MemberEnd() || !found->value.IsInt64()) {
        return false;
    }
    const std::int64_t value = found->value.GetInt64();
    // The range is tested in 64 bits, ahead of the cast, so a huge value cannot wrap into an
    // allowed one.
    if (value < 0 || value > kMaxAmount) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool readCoinPack(const rapidjson::Value& entry, BuyItem& item) {
    return entry.IsObject() && readAmount(entry, "get", item.get) &&
           readAmount(entry, "costGem", item.costGem);
}

bool readGemPack(const rapidjson::Value& entry, BuyItem& item) {
    if (!entry.IsObject() || !readAmount(entry, "get", item.get)) {
        return false;
    }
    auto dollars = entry.FindMember("costDollar");
    if (dollars == entry.MemberEnd() || !dollars->value.IsNumber()) {
        return false;
    }
    const double price = dollars->value.GetDouble();
    if (!std::isfinite(price) || price < 0 || price > kMaxDollars) {
        return false;
    }
    auto name = entry.FindMember("name");
    if (name == entry.MemberEnd() || !name->value.IsString()) {
        return false;
    }
    // Copying by length keeps a NUL inside the text, so the check below can find it.
    std::string alias(name->value.GetString(), name->value.GetStringLength());
    // The alias goes to the store as a C text: a NUL would cut it short.
    if (alias.empty() || alias.size() > kMaxAliasBytes || alias.find('\0') != std::string::npos) {
        return false;
    }
    item.costDollar = static_cast<float>(price);
    item.name = std::move(alias);
    return true;
}

template <class Reader>
void readPage(const rapidjson::Value& root, const char* key, Reader read,
              std::vector<engine::RefPtr<BuyItem>>& out) {
    auto page = root.FindMember(key);
    if (page == root.MemberEnd()) {
        engine::log("[Shop] shop.json has no %s; the page is empty", key);
        return;
    }
    if (!page->value.IsArray()) {
        engine::log("[Shop] shop.json %s is not a list; the page is empty", key);
        return;
    }
    std::size_t index = 0;
    for (const rapidjson::Value& entry : page->value.GetArray()) {
        // The position counts null and refused entries too: for a null followed by a bad entry the
        // log names entry 1, its index in the file.
        const std::size_t position = index++;
        if (entry.IsNull()) {
            continue;
        }
        // The limit counts kept items, not entries read, and null entries after the 64th item do
        // not set off the message.
        if (out.size() == kMaxPageItems) {
            engine::log("[Shop] shop.json %s holds more than %zu entries; the rest are ignored",
                        key, kMaxPageItems);
            return;
        }
        auto* item = new BuyItem();
        // The pointer must take its reference before release() gives up the creator's, or the item
        // would be gone. A refused entry frees its item when `kept` leaves scope.
        engine::RefPtr<BuyItem> kept(item);
        item->release(); // the list holds the only reference
        if (!read(entry, *item)) {
            engine::log("[Shop] shop.json %s entry %zu skipped (missing or out-of-range field)",
                        key, position);
            continue;
        }
        out.push_back(std::move(kept));
    }
}

} // namespace

Pages parsePages(std::string_view text) {
    Pages pages;
    rapidjson::Document document;
    std::string error;
    if (!engine::parseJson(text, document, error)) {
        engine::log("[Shop] shop.json is not valid JSON (%s); the shop is empty", error.c_str());
        return pages;
    }
    if (!document.IsObject()) {
        engine::log("[Shop] shop.json is not an object; the shop is empty");
        return pages;
    }
    readPage(document, "coinPage", readCoinPack, pages.coinItems);
    readPage(document, "gemPage", readGemPack, pages.gemItems);
    return pages;
}

Pages loadPages(const std::string& file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Tested apart from the read, so a missing file gets its own log line.
    if (!files->isFileExist(file)) {
        engine::log("[Shop] %s not found; the shop is empty", file.c_str());
        return {};
    }
    std::string text;
    if (files->readResource(file, kMaxFileBytes, text) != engine::fs_util::ReadError::None) {
        engine::log("[Shop] %s is larger than %zu bytes or unreadable; the shop is empty",
                    file.c_str(), kMaxFileBytes);
        return {};
    }
    return parsePages(text);
}

std::int32_t gemsForAlias(std::string_view alias) {
    for (const AliasGems& entry : kAliasGems) {
        if (entry.alias == alias) {
            return entry.gems;
        }
    }
    return 0;
}

// Each limit belongs to the higher picture: 7999 coins give 1, 8000 give 2 and 20000 give 4.
int coinIconIndex(std::int32_t coins) {
    return coins < 8000 ? 1 : coins < 10000 ? 2 : coins < 20000 ? 3 : 4;
}

// The alias packs of 300, 800, 2000 and 10000 gems land on pictures 1, 2, 3 and 4.
int gemIconIndex(std::int32_t gems) {
    return gems < 400 ? 1 : gems < 1000 ? 2 : gems < 5000 ? 3 : 4;
}

std::string coinIcon(std::int32_t coins) {
    return "shop/coins_" + std::to_string(coinIconIndex(coins)) + ".png";
}

std::string gemIcon(std::int32_t gems) {
    return "shop/icon_gem_" + std::to_string(gemIconIndex(gems)) + ".png";
}

// The product is worked out in double and the cast drops any fraction: 5 missing points cost 5 ×
// 100 × 0.6 = 300.
std::int32_t energyRefillPrice(std::int32_t missing) {
    return static_cast<std::int32_t>(static_cast<double>(missing) * kEnergyPointPrice * 0.6);
}

std::int32_t toolPrice(int tool) {
    // Tested before the cast below, where a negative number would become a huge index.
    if (tool < 0 || tool >= static_cast<int>(kToolPrices.size())) {
        return 0;
    }
    return kToolPrices[static_cast<std::size_t>(tool)];
}

} // namespace shop_catalogue
