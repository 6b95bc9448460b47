#pragma once

namespace desktop {

// Opens the sound device as the game's audio backend; without one the game runs silent and
// one line says why. The sound libraries' own complaints are muted meanwhile.
void openSound();

} // namespace desktop
