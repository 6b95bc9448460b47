#pragma once

namespace desktop {

// Starts level `level` in the window (match3 --level N) once the game has started up: the
// level's file, then a new game scene in place of whatever runs. False when the level cannot
// be set up; a line says why.
bool startLevel(int level);

// Opens the world map on the newest unlocked level (match3 --world) once the game has started
// up, in place of whatever runs.
bool startWorldMap();

} // namespace desktop
