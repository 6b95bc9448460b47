#pragma once

#include <functional>

namespace desktop {

// Starts level `level` in the window (match3 --level N): the game's search paths, the saved
// data of the data folder in use, the level's file, then a new game scene in place of
// whatever runs. Leaving the level for home runs `home`. False when the level cannot be set
// up; a line says why.
bool startLevel(int level, std::function<void()> home);

} // namespace desktop
