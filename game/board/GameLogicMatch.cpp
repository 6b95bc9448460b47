// Matches: the landing check of every frame, the flood search from a piece that has come to
// rest, and the special gems its shapes leave behind.

#include "Classes/TQAudioManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

namespace {

void playLandingBounce(engine::Node* node) {
    const float scale = AutoSceneSize::getInstance()->boardScale;
    node->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::ScaleTo::create(0.06f, 1.2f * scale, 0.8f * scale),
                                 engine::ScaleTo::create(0.1f, scale)),
        engine::Sequence::create(engine::MoveBy::create(0.06f, {0, -10}),
                                 engine::MoveBy::create(0.1f, {0, 10}))));
}

} // namespace

int GameLogic::matchableColour(int cell) const {
    const GameBase* base = GameBase::getInstance();
    const GemObject* gem = base->gem(cell);
    const int colour = gem->getColor();
    return base->block(cell)->isMatchColor() && !gem->isEmpty() && !gem->m_moving &&
                   !gem->m_beeTarget && colour != GEM_COLOR_NONE
               ? colour
               : 0;
}

MatchRules::CellCodes GameLogic::matchableColours() const {
    MatchRules::CellCodes colours{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        colours[i] = matchableColour(i);
    }
    return colours;
}

void GameLogic::updateMatchColor() {
    GameBase* base = GameBase::getInstance();
    // 1. Tops still sliding in hold every check back.
    if (base->masks().topMoving != 0) {
        return;
    }
    // 2. Each piece that has come to rest bounces (unless told not to) and is searched from,
    // in the order of the cells (a search may mark more pieces, before or after this one).
    // A search that clears nothing changes nothing on the board, so the next one reads the
    // colours it read.
    bool coloursRead = false;
    for (int i = board::nextCell(base->masks().needCheck, 0); i >= 0;
         i = board::nextCell(base->masks().needCheck, i + 1)) {
        GemObject* gem = base->gem(i);
        gem->m_needCheck = false;
        if (gem->m_noBounce) {
            gem->m_noBounce = false;
        } else if (gem->getSprite()) {
            playLandingBounce(gem->getSprite());
        }
        if (coloursRead) {
            m_matchFinder.clearLists();
        } else {
            m_matchFinder.reset(matchableColours());
        }
        coloursRead = !searchFrom(i, false);
    }
}

bool GameLogic::matchColors(int index, bool hint) {
    if (!board::isCell(index)) {
        return false;
    }
    // 1-2. A fresh search on the colours as they stand.
    m_matchFinder.reset(matchableColours());
    return searchFrom(index, hint);
}

bool GameLogic::searchFrom(int index, bool hint) {
    GameBase* base = GameBase::getInstance();

    // 3. The search from the piece's colour.
    const int colour = base->gem(index)->getColor();
    m_matchFinder.matchColor(index);

    // 4. Something to clear is a match of this move.
    const bool matched = !m_matchFinder.clearList().empty();
    if (matched && !hint) {
        TQAudioManager::getInstance()->playEffect("combo.mp3");
        Combo();
    }

    // 5. Several shapes: only the crossings count.
    m_matchFinder.keepCrossingsIfSeveral();

    // 6. Destroy (or, for a hint, mark) every cleared piece.
    const std::vector<int> cleared = m_matchFinder.clearList();
    const std::vector<MatchRules::ShapeFound> shapes = m_matchFinder.specials();
    for (int cell : cleared) {
        if (hint) {
            base->gem(cell)->showHelpAnim();
        } else {
            Bomb(cell, -1, false);
        }
    }

    // 7. A hint changes nothing else.
    if (hint) {
        return matched;
    }

    // 8. The first match of a move turns the chameleons.
    if (matched && m_combo <= 1) {
        base->changeRandomGemColors();
    }

    // 9. Special gems on the cells their shapes were seen from, where a piece can be made and
    // none stands any more (a locked piece whose lock broke instead keeps its cell).
    for (const MatchRules::ShapeFound& shape : shapes) {
        GemObject* gem = base->gem(shape.pos);
        if (gem->isEmpty() && base->block(shape.pos)->canInsertGem()) {
            gem->create(MatchRules::specialGemCode(shape.shape, colour));
        }
    }

    // 10. Done with this search.
    m_matchFinder.clearLists();
    return matched;
}

void GameLogic::matchColor(int cell) {
    m_matchFinder.matchColor(cell);
}

bool GameLogic::IsMatchColor(int from, int to) const {
    if (!board::isCell(from) || !board::isCell(to)) {
        return false;
    }
    const GameBase* base = GameBase::getInstance();
    const GemObject* piece = base->gem(to);
    return base->block(to)->isMatchColor() && !piece->m_moving && !piece->m_beeTarget &&
           piece->getColor() != GEM_COLOR_NONE && piece->getColor() == base->gem(from)->getColor();
}

bool GameLogic::isMatchIgnorePos(int cell) const {
    return m_matchFinder.isVisited(cell);
}

void GameLogic::AddMatchClearPos(const std::vector<int>& cells) {
    m_matchFinder.addClear(cells);
}

std::array<int, 4> GameLogic::getSidesPosS(int cell) {
    std::array<int, 4> sides{board::neighbour(cell, DIR_DOWN), board::neighbour(cell, DIR_UP),
                             board::neighbour(cell, DIR_LEFT), board::neighbour(cell, DIR_RIGHT)};
    // Fisher-Yates from the last entry down, each draw from the shared generator.
    for (int k = 3; k > 0; --k) {
        std::swap(sides[k], sides[engine::randomInt(0, k)]);
    }
    return sides;
}

int GameLogic::getEmptyPosRound(int cell) {
    const GameBase* base = GameBase::getInstance();
    for (int side : getSidesPosS(cell)) {
        if (side >= 0 && base->block(side)->canInsertGem() && base->gem(side)->isEmpty()) {
            return side;
        }
    }
    return -1;
}
