#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Singletons.h"
#include "game/board/BlockObject.h"
#include "game/board/GameEnums.h"
#include "game/board/GameRecords.h"
#include "game/board/GemObject.h"

#include <array>
#include <cassert>
#include <vector>

// The board of the level in play: the 90 cells, the 90 pieces, the goal counters, the limits
// and the delayed creations. One instance, made on first use; the game scene destroys it
// (`clearInstance`) before it builds a level, so every level starts from a fresh board.
class GameBase {
public:
    // Inline: every rule asks for the board, many times a frame.
    static GameBase* getInstance() {
        GameBase* base = s_instance.peek();
        return base ? base : makeInstance();
    }
    // Null when no board exists.
    static GameBase* peekInstance() { return s_instance.peek(); }
    static void clearInstance();

    // Neighbour of `index` in `dir`, or -1.
    static int getPosByDirection(int index, DIRECTION_TYPE dir);

    // False when no goal is set; else true when every slot has reached its target.
    bool Win_Condition_Finished() const;
    // Every chameleon gem takes a new colour.
    void changeRandomGemColors();
    void changeRandomGemColor(int index);

    // Debug builds stop on an index off the board.
    BlockObject* block(int index) const {
        assert(board::isCell(index) && "cell index off the board");
        return m_blocks[index].get();
    }
    GemObject* gem(int index) const {
        assert(board::isCell(index) && "cell index off the board");
        return m_gems[index].get();
    }
    // Kept in step with the codes of the pieces and cells above.
    moves::MoveFinder& moveFinder() { return m_moveFinder; }
    const moves::MoveFinder& moveFinder() const { return m_moveFinder; }
    // The flags of the 90 pieces and cells as bit masks, kept in step by each of them.
    const board::BoardMasks& masks() const { return m_masks; }

    std::array<engine::RefPtr<BlockObject>, BOARD_CELLS> m_blocks{};
    std::array<engine::RefPtr<GemObject>, BOARD_CELLS> m_gems{};
    std::array<int, WIN_CONDITION_COUNT> m_winTarget{};
    std::array<float, LOSE_CONDITION_COUNT> m_loseLimit{};
    std::array<int, WIN_CONDITION_COUNT> m_winCurrent{};
    std::array<float, LOSE_CONDITION_COUNT> m_loseLeft{};
    std::vector<engine::RefPtr<DelayGemCreate>> m_delayGemCreates;

    // Set by the win window's next button; the world map reads and clears it, then opens
    // the start window of the newest unlocked level.
    static inline bool m_isLevelAutoNext = false;

    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;

private:
    GameBase();
    ~GameBase();
    static GameBase* makeInstance();

    static inline engine::Singleton<GameBase> s_instance;

    moves::MoveFinder m_moveFinder;
    board::BoardMasks m_masks;
};
