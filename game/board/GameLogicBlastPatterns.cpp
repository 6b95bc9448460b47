// Firing a blast: the cells each of the eight patterns reaches and the delays it gives them.

#include "engine/base/Random.h"
#include "game/board/BlastRules.h"
#include "game/board/BoardSprites.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/screens/GameUI.h"

namespace {

// Cells other than `cell` that allow matching and hold a piece of `colour`, in index order.
std::vector<int> colourTargets(const GameBase* base, int cell, int colour) {
    std::vector<int> targets;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base->gem(i);
        if (i != cell && base->block(i)->isMatchColor() && !gem->isEmpty() &&
            gem->getColor() == colour) {
            targets.push_back(i);
        }
    }
    return targets;
}

// The piece on `cell` becomes `code` as its spark arrives and goes off `bombDelay` later.
void queueCreation(GameBase* base, int cell, int code, float flight, float bombDelay) {
    base->m_delayGemCreates.push_back(
        engine::make_ref<DelayGemCreate>(cell, code, flight, bombDelay));
}

} // namespace

float GameLogic::sparkFlight(int from, int to) {
    return m_ui ? m_ui->magicFlyAnim(from, to) : 0.0f;
}

void GameLogic::DoSpecialBomb(SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int cell) {
    if (!board::isCell(cell)) {
        return;
    }
    GameBase* base = GameBase::getInstance();
    switch (type) {
    case BOMB_COLUMN:
    case BOMB_ROW:
    case BOMB_AREA:
    case BOMB_BIG_AREA:
        // Blast hits do not splash: a line through a stone takes one layer off it, not three.
        for (int target : BlastRules::patternCells(type, cell)) {
            Bomb(target, 0, true);
        }
        if (m_ui) {
            m_ui->doSpeicalBombAnim(type, cell, -1);
        }
        break;
    case BOMB_COLOR: {
        // A colourless colour bomb (made by five in a row) takes a colour in play.
        const int blastColour =
            colour == GEM_COLOR_NONE ? engine::randomInt(1, m_maxColorCount) : colour;
        for (int target : colourTargets(base, cell, blastColour)) {
            const float extra =
                base->gem(target)->isSpecialGem() ? BlastRules::kColorSpecialExtraDelay : 0.0f;
            Bomb(target, sparkFlight(cell, target) + extra, false);
        }
        break;
    }
    case BOMB_COLOR_LINE: {
        if (colour == GEM_COLOR_NONE) {
            return;
        }
        float at = BlastRules::kColorLineFirstDelay;
        for (int target : colourTargets(base, cell, colour)) {
            const float flight = sparkFlight(cell, target);
            if (base->gem(target)->isSpecialGem()) {
                Bomb(target, at, false);
            } else {
                const int line = engine::randomInt(0, 2) == 0 ? GEM_LINE_ROW : GEM_LINE_COLUMN;
                queueCreation(base, target, board::makeGem(line, colour), flight, at - flight);
            }
            at += BlastRules::kColorLineStep;
        }
        break;
    }
    case BOMB_COLOR_AREA: {
        if (colour == GEM_COLOR_NONE) {
            return;
        }
        float after = BlastRules::kColorAreaFirstDelay;
        for (int target : colourTargets(base, cell, colour)) {
            const float flight = sparkFlight(cell, target);
            if (base->gem(target)->isSpecialGem()) {
                Bomb(target, flight + after, false);
            } else {
                queueCreation(base, target, board::makeGem(GEM_AREA, colour), flight, after);
            }
            after += BlastRules::kColorAreaStep;
        }
        break;
    }
    case BOMB_ALL:
        for (int target = 0; target < BOARD_CELLS; ++target) {
            const GemObject* gem = base->gem(target);
            if (target != cell && base->block(target)->isMatchColor() && !gem->isEmpty() &&
                !gem->hasPreBomb() && !gem->m_busy) {
                Bomb(target, sparkFlight(cell, target), false);
            }
        }
        break;
    }
    board::playEffect("special_0.mp3");
}
