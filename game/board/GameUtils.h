#pragma once

#include "engine/base/Geometry.h"

namespace GameUtils {

// Screen position of a cell centre: the board origin (centre of cell 0) plus the column to
// the right and the row downwards, one cell size each.
engine::Vec2 GetBlockPos(int index);

} // namespace GameUtils
