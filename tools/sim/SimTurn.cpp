/*
 * Turns one bot decision into input on the rules engine, testing in a fixed order: an open end
 * offer, then an active guide, then a free choice among the legal exchanges. An exchange goes in
 * as a touch that begins on one cell, moves to the other and ends there.
 */
#include "tools/sim/SimTurn.h"

#include "game/board/BoardCodes.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "tools/sim/SimBot.h"

namespace sim {

namespace {

void exchange(GameLogic& logic, int from, int to) {
    logic.mTouchBegan(ReplayPlayer::touchPoint(from));
    logic.mTouchMoved(ReplayPlayer::touchPoint(to));
    logic.mTouchEnded(ReplayPlayer::touchPoint(to));
}

} // namespace

bool botTurn(GameLogic& logic, double temperature, std::mt19937& rng) {
    if (logic.m_endOfferOpen) {
        logic.onGameEndLose();
        return true;
    }
    if (logic.m_guideActive) {
        if (board::isCell(logic.m_guideCell) && logic.m_guideTarget > 0 &&
            board::isCell(logic.m_guideTarget)) {
            exchange(logic, logic.m_guideCell, logic.m_guideTarget);
        } else {
            logic.answerGuideTip();
        }
        return true;
    }
    if (logic.m_state != STATE_PLAYING || !logic.hasHelpAnim() || !logic.isInCustomTime()) {
        return false;
    }
    const std::vector<Exchange> choices = legalExchanges(logic);
    const int pick = pickExchange(choices, temperature, rng);
    // A negative pick means nothing was chosen; it has to be caught before the cast to size_t
    // below, which would turn it into a huge index.
    if (pick < 0) {
        return false;
    }
    const Exchange& move = choices[static_cast<std::size_t>(pick)];
    exchange(logic, move.a, move.b);
    return true;
}

} // namespace sim
