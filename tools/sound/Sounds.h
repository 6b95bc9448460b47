#pragma once

#include "tools/sound/Synth.h"

#include <string>

// The game's sounds, each a short recipe of notes and noises. Returns false for an unknown name.
namespace sound {

bool makeSound(const std::string& recipe, Buffer*& out);

} // namespace sound
