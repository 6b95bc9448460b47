#pragma once

#include "engine/base/RefPtr.h"
#include "game/progress/BuyItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shop's data file and the fixed rules around it: what a store alias credits, which
// picture a pack shows and what the buy windows charge.
namespace shop_catalogue {

constexpr const char* kShopFile = "shop.json";
// The largest "shop.json" read, and the most entries kept per page.
constexpr std::size_t kMaxFileBytes = 64u << 10;
constexpr std::size_t kMaxPageItems = 64;
// An amount or price above this is refused with its entry.
constexpr std::int32_t kMaxAmount = 1000000;
constexpr double kMaxDollars = 10000;

struct Pages {
    std::vector<engine::RefPtr<BuyItem>> coinItems;
    std::vector<engine::RefPtr<BuyItem>> gemItems;
};

// Reads "shop.json" text into the two pages, in file order; null entries are skipped. A file
// that is not JSON or whose root is not an object gives empty pages; an entry lacking a field
// or out of range is skipped. Each refusal is one log line naming the reason.
Pages parsePages(std::string_view text);
// Reads the file through the resource search paths (bounded by kMaxFileBytes).
Pages loadPages(const std::string& file = kShopFile);

// Gems a store alias credits: "gem300" 300, "gem800" 800, "gem2000" 2000, "gem10000" 10000,
// any other 0.
std::int32_t gemsForAlias(std::string_view alias);

// Row pictures: coins by amount (1 below 8000, 2 below 10000, 3 below 20000, else 4) and gems
// (1 below 400, 2 below 1000, 3 below 5000, else 4).
int coinIconIndex(std::int32_t coins);
int gemIconIndex(std::int32_t gems);
std::string coinIcon(std::int32_t coins);
std::string gemIcon(std::int32_t gems);

// Energy window prices: one point, and a refill of `missing` points (missing × 100 × 0.6).
constexpr std::int32_t kEnergyPointPrice = 100;
std::int32_t energyRefillPrice(std::int32_t missing);
// Tool window prices of tools 0..5; 0 for another number.
std::int32_t toolPrice(int tool);

} // namespace shop_catalogue
