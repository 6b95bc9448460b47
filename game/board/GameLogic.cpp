#include "game/board/GameLogic.h"

#include "game/board/GameBase.h"
#include "game/screens/GameUI.h"

GameLogic::GameLogic(engine::Node* parent) : m_parent(parent) {
    m_plan.fill(0);
}

GameLogic::~GameLogic() {
    // The board outlives the rules engine until the next level replaces it; its pieces must
    // not forward blasts to an engine that is gone.
    if (GameBase* base = GameBase::peekInstance()) {
        for (const auto& gem : base->m_gems) {
            gem->removeDoSpecialBombEvent(this);
        }
    }
}
