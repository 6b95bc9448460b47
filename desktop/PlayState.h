#pragma once

// The level's state as one JSON line, for tests and scripts that drive the window from
// outside (match3 --dump-state N).

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}
class GameLogic;

namespace desktop {

// Where a design-space point shows in the window (screen units, origin top-left).
using DesignToWindow = std::function<engine::Vec2(const engine::Vec2&)>;

// {"frame":..,"level":..,"state":"playing","score":..,"movesLeft":..,"timeLeftMs":..,
//  "idle":..,"windows":..,"guide":..,"guideFrom":[x,y],"guideTo":[x,y],"won":..,
//  "board":"<hash>"}; `board` is the node the rules engine was created on, the guide points
// are the window positions of the centres of the guide step's two cells ([-1,-1] without one).
std::string stateJson(const GameLogic& logic, const engine::Node& board,
                      const DesignToWindow& toWindow);

// The window position of the centre of `cell` on `board`; (-1, -1) off the board.
engine::Vec2 cellInWindow(const engine::Node& board, int cell, const DesignToWindow& toWindow);

} // namespace desktop
