/*
 * Maps a cell index to its centre from the shared board origin, so results hold only after
 * GameLogic::initBlockOffset() has set that origin.
 */
#include "game/board/GameUtils.h"

#include "game/app/AutoSceneSize.h"
#include "game/board/BoardCodes.h"
#include "game/progress/DataManager.h"

namespace GameUtils {

engine::Vec2 GetBlockPos(int index) {
    const engine::Vec2& origin = DataManager::getInstance()->boardOrigin;
    const float cell = AutoSceneSize::getInstance()->cellSize;
    return engine::Vec2(origin.x + board::colOf(index) * cell,
                        origin.y - board::rowOf(index) * cell);
}

} // namespace GameUtils
