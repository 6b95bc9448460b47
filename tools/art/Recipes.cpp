/*
 * Holds the table that maps names to recipes, and the readers recipes use on an entry's arguments.
 * registerAllRecipes has to run before names are looked up.
 */
#include "tools/art/Recipes.h"

namespace art {

// The static local is built on the first call, so the table exists whenever something registers.
std::map<std::string, Recipe>& recipes() {
    static std::map<std::string, Recipe> table;
    return table;
}

void registerAllRecipes() {
    registerGemRecipes();
    registerCreatureRecipes();
    registerBlockRecipes();
    registerEffectRecipes();
    registerHudRecipes();
    registerWindowRecipes();
    registerMapRecipes();
}

int argInt(const CatalogueEntry& e, size_t index, int fallback) {
    if (index >= e.args.size()) {
        return fallback;
    }
    try {
        // std::stoi stops at the first non-digit, so "12px" gives 12; text without a leading
        // number, or out of int range, throws and yields the fallback.
        return std::stoi(e.args[index]);
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string arg(const CatalogueEntry& e, size_t index, const std::string& fallback) {
    return index < e.args.size() ? e.args[index] : fallback;
}

std::string joinArgs(const CatalogueEntry& e, size_t from) {
    std::string out;
    for (size_t i = from; i < e.args.size(); ++i) {
        out += (i > from ? " " : "") + e.args[i];
    }
    return out;
}

} // namespace art
