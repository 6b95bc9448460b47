#pragma once

#include "tools/art/Paint.h"

#include <string>

// Icons shared by the HUD, the windows, the shop and the map: coins, gems, energy, stars, the six
// tools and the buttons' symbols, drawn in the house style, centred on (x, y) within `size`.
namespace art {

// Kinds: coin, gem, energy, star, star_empty, clock, moves, hammer, shuffle, wand, boost, music,
// sound, close, check, play, pause, home, retry, next, settings, shop, lock, gift, calendar.
// Returns false for an unknown kind (nothing drawn).
bool drawIcon(Canvas& c, const std::string& kind, double x, double y, double size);

// The icon kind of tool 0..5.
const char* toolIconKind(int tool);

// Colours of the four button styles: green, orange, blue, red (and grey for disabled looks).
Rgb buttonColour(const std::string& name);

} // namespace art
