// Falling: one step per piece per frame, straight down, diagonally under obstacles or through
// a door; the spawners that deal new pieces; and the delayed creations of blasts and tools.

#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/board/FallRules.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

#include <algorithm>

namespace {

using moves::Bits;

constexpr Bits columnsBut(int col) {
    Bits bits = 0;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        if (i % BOARD_COLS != col) {
            bits |= Bits{1} << i;
        }
    }
    return bits;
}

constexpr Bits kAllCells = (Bits{1} << BOARD_CELLS) - 1;
constexpr Bits kFirstRow = (Bits{1} << BOARD_COLS) - 1;
constexpr Bits kNotFirstColumn = columnsBut(0);
constexpr Bits kNotLastColumn = columnsBut(BOARD_COLS - 1);

// The cells where checkGemMove may do something: a resting piece (not moving, not a bee's
// target, its cell not holding) on a door entrance or with a free cell (empty and not busy)
// straight below or diagonally below it. On every other cell it returns before it changes
// anything, since a step always goes into a free cell.
Bits stepCandidates(const GameBase& base) {
    const moves::MoveFinder& finder = base.moveFinder();
    const board::BoardMasks& masks = base.masks();
    const Bits occupied = finder.occupied();
    const Bits free = ~occupied & ~masks.busy & kAllCells;
    const Bits freeBelow = (free >> BOARD_COLS) | ((free >> (BOARD_COLS - 1)) & kNotFirstColumn) |
                           ((free >> (BOARD_COLS + 1)) & kNotLastColumn);
    return occupied & (finder.doorEntrances() | freeBelow) &
           ~(masks.moving | masks.beeTarget | masks.holding);
}

} // namespace

void GameLogic::updateGemsMove() {
    // One draw per frame decides the direction of every row.
    const bool rightToLeft = engine::randomInt(0, 1) == 1;
    const GameBase& base = *GameBase::getInstance();
    Bits candidates = stepCandidates(base);
    for (int row = BOARD_ROWS - 1; row >= 0 && candidates != 0; --row) {
        if (((candidates >> (row * BOARD_COLS)) & kFirstRow) == 0) {
            continue;
        }
        for (int k = 0; k < BOARD_COLS; ++k) {
            const int cell = row * BOARD_COLS + (rightToLeft ? BOARD_COLS - 1 - k : k);
            if ((candidates & moves::MoveFinder::bit(cell)) == 0) {
                continue;
            }
            const Bits occupied = base.moveFinder().occupied();
            const Bits moving = base.masks().moving;
            const Bits busy = base.masks().busy;
            checkGemMove(cell);
            // A step empties a cell the pieces above may follow into in this same scan.
            if (base.moveFinder().occupied() != occupied || base.masks().moving != moving ||
                base.masks().busy != busy) {
                candidates = stepCandidates(base);
            }
        }
    }
}

void GameLogic::checkGemMove(int i) {
    if (!board::isCell(i)) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    GemObject* gem = base->gem(i);
    BlockObject* block = base->block(i);
    auto open = [base](int cell, ROPE_DIR dir) {
        return base->block(cell)->canMoveOutFromDir(dir);
    };
    auto enter = [base](int cell, ROPE_DIR dir) {
        return base->block(cell)->canMoveInFromDir(dir);
    };
    auto empty = [base](int cell) { return base->gem(cell)->isEmpty(); };

    // 1. Only a resting piece that may leave its cell moves.
    if (gem->isEmpty() || gem->m_moving || gem->m_beeTarget || block->isHolding() ||
        !block->canMoveOut()) {
        return;
    }

    // 2. A door entrance passes its piece to the exit of the same number, or keeps it.
    if (block->getBottomType() == BOTTOM_DOOR_IN) {
        const int exit = getDoorOutPosByID(block->getParam());
        if (exit < 0) {
            return;
        }
        BlockObject* exitBlock = base->block(exit);
        GemObject* exitGem = base->gem(exit);
        if (!exitBlock->canDoorMoveIn() || exitGem->m_busy || !exitGem->isEmpty()) {
            return;
        }
        block->playDoorAnimation();
        exitBlock->playDoorAnimation();
        gem->toGemObject(exitGem);
        exitGem->DoorMove();
        return;
    }

    // 3. A piece that can leave by none of its lower and side edges, or stands on the last
    // row, stays.
    if ((!open(i, ROPE_DOWN) && !open(i, ROPE_LEFT) && !open(i, ROPE_RIGHT)) ||
        board::rowOf(i) == BOARD_ROWS - 1) {
        return;
    }

    int target = -1;
    // 4. Straight down; a holding cell below stops the piece altogether.
    const int below = i + BOARD_COLS;
    if (empty(below)) {
        if (base->block(below)->isHolding()) {
            return;
        }
        if (enter(below, ROPE_UP) && !base->gem(below)->m_busy) {
            target = below;
        }
    }

    if (target < 0) {
        // 5. Spawners deal straight down only.
        if (block->isSpawner()) {
            return;
        }
        // 6. Down-left, into a cell that nothing can reach from straight above.
        const int belowLeft = i + BOARD_COLS - 1;
        if (board::colOf(i) != 0 && !open(i - 1, ROPE_DOWN) && empty(belowLeft)) {
            const BlockObject* to = base->block(belowLeft);
            if (to->isHolding()) {
                return;
            }
            if (!base->gem(belowLeft)->m_busy && to->getBottomType() != BOTTOM_DOOR_OUT &&
                ((open(i, ROPE_LEFT) && enter(belowLeft, ROPE_UP)) ||
                 (open(i, ROPE_DOWN) && enter(belowLeft, ROPE_RIGHT)))) {
                target = belowLeft;
            }
        }
    }

    if (target < 0) {
        // 7. Down-right, on the same terms.
        const int belowRight = i + BOARD_COLS + 1;
        if (board::colOf(i) == BOARD_COLS - 1 || open(i + 1, ROPE_DOWN) || !empty(belowRight)) {
            return;
        }
        const BlockObject* to = base->block(belowRight);
        if (to->isHolding() || base->gem(belowRight)->m_busy ||
            to->getBottomType() == BOTTOM_DOOR_OUT) {
            return;
        }
        if ((open(i, ROPE_RIGHT) && enter(belowRight, ROPE_UP)) ||
            (open(i, ROPE_DOWN) && enter(belowRight, ROPE_LEFT))) {
            target = belowRight;
        }
    }
    if (target < 0) {
        return;
    }

    // 8. The step: a gem gun may turn its piece into gold first; a coil gun turns its barrel.
    checkGoldAsMoveFromGun(i);
    GemObject* destination = base->gem(target);
    gem->toGemObject(destination);
    destination->Move(0.06f);
    if (block->getBottomType() == BOTTOM_COIL_GUN) {
        block->playCoilGunAnimation();
    }
}

int GameLogic::getDoorOutPosByID(int id) const {
    const GameBase* base = GameBase::getInstance();
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const BlockObject* block = base->block(i);
        if (block->getBottomType() == BOTTOM_DOOR_OUT && block->getParam() == id) {
            return i;
        }
    }
    return -1;
}

void GameLogic::updateBlockGun() {
    GameBase* base = GameBase::getInstance();
    // Count what the spawners limit before any of them deals (only on a frame where one
    // deals: most frames none is empty).
    FallRules::SpawnCounts counts;
    bool counted = false;
    const FallRules::SpawnLimits limits{m_maxGemEggCount, m_maxGemTimebombCount, m_maxGemTimeCount};
    // Only empty spawners, in the order of the cells.
    const moves::MoveFinder& finder = base->moveFinder();
    auto emptySpawners = [&finder] { return finder.spawners() & ~finder.occupied(); };
    for (int i = board::nextCell(emptySpawners(), 0); i >= 0;
         i = board::nextCell(emptySpawners(), i + 1)) {
        const BLOCK_BOTTOM_TYPE bottom = base->block(i)->getBottomType();
        GemObject* gem = base->gem(i);
        if (!counted) {
            counted = true;
            for (const auto& piece : base->m_gems) {
                if (piece->isEmpty()) {
                    continue;
                }
                const int type = piece->getType();
                counts.eggs += type == GEM_EGG ? 1 : 0;
                counts.timeBombs += piece->isTimeBomb() ? 1 : 0;
                counts.timeGems += type == GEM_TIME ? 1 : 0;
                counts.blockers += type == GEM_BLOCKER ? 1 : 0;
            }
        }
        const int colour = getCreateGemColor(i);
        // The coil gun's count of blockers is not updated within the frame.
        const int code = bottom == BOTTOM_GEM_GUN ? FallRules::gemGunCode(colour, counts, limits)
                                                  : FallRules::coilGunCode(colour, counts.blockers);
        // Dealt without a creation effect and hidden until it moves out.
        gem->newGem(code);
        if (engine::Node* node = gem->getSprite()) {
            node->setVisible(false);
        }
    }
}

int GameLogic::getCreateGemColor(int cell) const {
    const GameBase* base = GameBase::getInstance();
    // The pieces of each colour in play, whatever their type (from the move finder's boards).
    std::array<int, 6> counts{};
    for (int colour = 1; colour <= std::min(m_maxColorCount, 6); ++colour) {
        const Bits pieces = base->moveFinder().piecesOfColour(colour);
        counts[static_cast<std::size_t>(colour - 1)] =
            __builtin_popcountll(static_cast<unsigned long long>(pieces)) +
            __builtin_popcountll(static_cast<unsigned long long>(pieces >> 64));
    }
    // Never the colour that would finish a column of three under the spawner.
    int excluded = 0;
    const int first = cell + BOARD_COLS;
    const int second = cell + 2 * BOARD_COLS;
    if (board::isCell(cell) && second < BOARD_CELLS) {
        const int colour = base->gem(first)->getColor();
        if (colour != GEM_COLOR_ANY && colour != GEM_COLOR_NONE &&
            colour == base->gem(second)->getColor()) {
            excluded = colour;
        }
    }
    return FallRules::spawnColour(counts, m_maxColorCount, excluded);
}

void GameLogic::checkGoldAsMoveFromGun(int cell) {
    GameBase* base = GameBase::getInstance();
    if (!board::isCell(cell) || base->block(cell)->getBottomType() != BOTTOM_GEM_GUN) {
        return;
    }
    int gold = 0;
    for (const auto& gem : base->m_gems) {
        gold += gem->getType() == GEM_GOLD ? 1 : 0;
    }
    if (FallRules::goldFromGun(gold, m_maxGoldCount, base->m_winCurrent[WIN_GOLD],
                               base->m_winTarget[WIN_GOLD])) {
        base->gem(cell)->create(board::makeGem(GEM_GOLD, GEM_COLOR_NONE));
    }
}

void GameLogic::updateCreateGems(float dt) {
    GameBase* base = GameBase::getInstance();
    takeDueRecords(base->m_delayGemCreates, dt, [&](const DelayGemCreate& record) {
        GemObject* gem = base->gem(record.pos);
        gem->create(record.code);
        // Made to be hit in this very frame.
        gem->m_justCreated = false;
        if (record.bombDelay >= -1) {
            Bomb(record.pos, record.bombDelay, false);
        }
    });
}
