#pragma once

#include "tools/art/Catalogue.h"
#include "tools/art/Paint.h"

#include <map>
#include <string>

// The recipes that draw catalogue entries, registered by name. Each art area (gems, cells,
// effects, HUD, windows, map) registers its own in one function called by the generator.
namespace art {

using Recipe = void (*)(Canvas& canvas, const CatalogueEntry& entry);

std::map<std::string, Recipe>& recipes();

void registerGemRecipes();
void registerCreatureRecipes();
void registerBlockRecipes();
void registerEffectRecipes();
void registerHudRecipes();
void registerWindowRecipes();
void registerMapRecipes();
void registerAllRecipes();

// The six gem colours (and 7, colourless) with their shapes: colour-blind players tell gems apart
// by shape as well as by colour. Table in docs/assets.md.
Rgb gemColour(int colour);
// Adds the outline of gem colour `colour`'s shape, centred on (cx, cy), radius r.
void gemShapePath(cairo_t* cr, int colour, double cx, double cy, double r);

// Small helpers several recipes share.
int argInt(const CatalogueEntry& e, size_t index, int fallback);
std::string arg(const CatalogueEntry& e, size_t index, const std::string& fallback = "");
// The arguments from index `from` on, joined by single spaces (the words of a label).
std::string joinArgs(const CatalogueEntry& e, size_t from);

} // namespace art
