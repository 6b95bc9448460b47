#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

// One entry of the shop: a coin pack bought with gems, or a gem pack bought in the store.
class BuyItem : public engine::Ref {
public:
    std::int32_t get = 0;     // coins, or gems shown (the store credits by alias)
    std::int32_t costGem = 0; // coin pack: its price in gems
    float costDollar = 0;     // gem pack: its shown price
    std::string name;         // gem pack: the store alias
};
