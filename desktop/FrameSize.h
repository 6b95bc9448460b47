#pragma once

#include "engine/base/Geometry.h"

#include <functional>

namespace desktop {

// What a new window size does to the design size (the screen metrics of AutoSceneSize).
// The game's screens are laid out once, for the metrics of the moment they are built, while the
// rules map each touch to a cell with the metrics of the moment it arrives; metrics that changed
// under a level would put touches on other cells than the ones drawn. So the game takes its
// design size from the window's first size only (never shorter than 9:16, AutoSceneSize), and a
// later resize draws that same design at the largest scale that fits, centred. The art gallery
// lays itself out again at every size, its design height following the window's shape.
enum class DesignFollows { FirstSize, EverySize };

// The window's frame-size handler: sets the director's frame size, and the design size as
// `follows` says.
std::function<void(const engine::Size&)> frameSizeHandler(DesignFollows follows);

} // namespace desktop
