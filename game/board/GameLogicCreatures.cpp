// Creatures and collected pieces: eggs that hatch, bees that fly at gems of their colour,
// and gold collected on magnet cells.

#include "engine/base/Random.h"
#include "game/board/BoardSprites.h"
#include "game/board/FallRules.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

void GameLogic::hatchEgg(int cell, GEM_COLOR colour) {
    GameBase* base = GameBase::getInstance();
    BlockObject* block = base->block(cell);
    GemObject* gem = base->gem(cell);
    switch (engine::randomInt(0, 5)) {
    case 0:
        gem->create(board::makeGem(GEM_MYSTERY, colour));
        return;
    case 1:
        gem->create(board::makeTimeBomb(FallRules::kSpawnedTimeBombLife, colour));
        return;
    case 2:
        block->newTop(TOP_STONE, 3);
        break;
    case 3:
        block->newTop(TOP_STONE, 4);
        break;
    case 4:
        block->newTop(TOP_DIRT, 0);
        break;
    default:
        block->newTop(TOP_COVER, 0);
        break;
    }
    // The blast that broke the egg must not break what hatched from it.
    block->m_topProtectedNow = true;
}

void GameLogic::queueBees(GEM_COLOR colour) {
    auto bees = engine::make_ref<BeeInfos>();
    bees->count = kBeesPerBeeGem;
    bees->color = colour;
    m_bees.push_back(std::move(bees));
}

void GameLogic::updateBees() {
    // Taken out first: a bee's target is only hit when the bee arrives, so nothing here can
    // queue more bees, but the list must be empty whatever the records do.
    const std::vector<engine::RefPtr<BeeInfos>> released = std::move(m_bees);
    m_bees.clear();
    for (const auto& bees : released) {
        if (bees->color == GEM_COLOR_NONE) {
            DoBee(bees->count);
        } else {
            DoBee(static_cast<GEM_COLOR>(bees->color), bees->count);
        }
    }
}

void GameLogic::DoBee(int count) {
    releaseBees(GEM_COLOR_NONE, count);
}

void GameLogic::DoBee(GEM_COLOR colour, int count) {
    releaseBees(colour, count);
}

void GameLogic::releaseBees(GEM_COLOR colour, int count) {
    GameBase* base = GameBase::getInstance();
    std::vector<int> candidates;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = base->gem(i);
        const BlockObject* block = base->block(i);
        if (gem->m_beeTarget || !block->canMoveIn() || !block->isMatchColor() || gem->isEmpty()) {
            continue;
        }
        const bool wanted =
            colour == GEM_COLOR_NONE ? gem->getType() == GEM_NORMAL : gem->getColor() == colour;
        if (wanted) {
            candidates.push_back(i);
        }
    }
    for (int cell : drawCells(std::move(candidates), count)) {
        base->gem(cell)->PlayBee();
    }
}

void GameLogic::updateMagnet() {
    GameBase* base = GameBase::getInstance();
    const moves::MoveFinder& finder = base->moveFinder();
    for (int i = board::nextCell(finder.magnets(), 0); i >= 0;
         i = board::nextCell(finder.magnets(), i + 1)) {
        const GemObject* gem = base->gem(i);
        if (!gem->isEmpty() && gem->getType() == GEM_GOLD && !gem->m_moving) {
            GoldOut(i);
        }
    }
}

void GameLogic::GoldOut(int cell) {
    GameBase::getInstance()->gem(cell)->GoldOut();
    Win_Condition_Add(WIN_GOLD, 1);
    board::playEffect("collect.mp3");
}
