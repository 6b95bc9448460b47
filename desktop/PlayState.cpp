/*
 * Describes a running level as one line of JSON. stateJson merges the figures from currentEnd with
 * the guide, idle and window state, and uses cellInWindow to turn the guide's two cells into
 * window positions. A cell passes from the rules' coordinates through the board node and world
 * space to the window.
 */
#include "desktop/PlayState.h"

#include "Classes/TQWindowsManager.h"
#include "engine/scene/Node.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/DataManager.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace desktop {

namespace {

// A value outside the five cases comes out as "unknown", so the line always has a string here.
const char* stateName(GAME_STATE state) {
    switch (state) {
    case STATE_PLAYING:
        return "playing";
    case STATE_PAUSED:
        return "paused";
    case STATE_WON:
        return "won";
    case STATE_LOST:
        return "lost";
    case STATE_ENDED:
        return "ended";
    }
    return "unknown";
}

} // namespace

engine::Vec2 cellInWindow(const engine::Node& board, int cell, const DesignToWindow& toWindow) {
    if (cell < 0 || cell >= BOARD_CELLS) {
        // Returned without going through toWindow, so the marker stays exactly (-1, -1); stateJson
        // relies on this when it passes cell -1.
        return {-1, -1};
    }
    // The rules take points relative to the board node's anchor (see GameScene::touchPoint).
    const engine::Size& size = board.getContentSize();
    const engine::Vec2& anchor = board.getAnchorPoint();
    // Adding the anchor's offset makes the point relative to the node's corner: a 720 × 1280 node
    // anchored at (0.5, 0.5) adds (360, 640).
    const engine::Vec2 local = ReplayPlayer::touchPoint(cell) +
                               engine::Vec2(size.width * anchor.x, size.height * anchor.y);
    return toWindow(board.convertToWorldSpace(local));
}

std::string stateJson(const GameLogic& logic, const engine::Node& board,
                      const DesignToWindow& toWindow) {
    const ReplayEnd end = currentEnd(logic);
    const bool guide = logic.m_guideActive;
    const engine::Vec2 from = cellInWindow(board, guide ? logic.m_guideCell : -1, toWindow);
    const engine::Vec2 to = cellInWindow(board, guide ? logic.m_guideTarget : -1, toWindow);
    char text[512];
    // No escaping is needed, since the only text inserted is fixed words and numbers. The hash is
    // padded to 16 hex digits: 0x2a prints as 000000000000002a.
    std::snprintf(text, sizeof text,
                  "{\"frame\":%d,\"level\":%d,\"state\":\"%s\",\"score\":%d,\"movesLeft\":%d,"
                  "\"timeLeftMs\":%d,\"idle\":%s,\"windows\":%d,\"guide\":%s,\"guideFrom\":[%d,%d],"
                  "\"guideTo\":[%d,%d],\"won\":%s,\"board\":\"%016" PRIx64 "\"}",
                  end.frames, DataManager::getInstance()->getCurrentStage(), stateName(end.state),
                  end.score, end.movesLeft, end.timeLeftMs,
                  logic.isInCustomTime() ? "true" : "false",
                  static_cast<int>(TQWindowsManager::getInstance()->getWindowCount()),
                  guide ? "true" : "false", static_cast<int>(std::lround(from.x)),
                  static_cast<int>(std::lround(from.y)), static_cast<int>(std::lround(to.x)),
                  static_cast<int>(std::lround(to.y)), end.won ? "true" : "false", end.boardHash);
    return text;
}

} // namespace desktop
