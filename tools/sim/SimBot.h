#pragma once

// The simulator's player. On an idle board with a hint armed it values every exchange the
// touch rules accept (plain pairs that make a line, special and colour-bomb pairs) by looking
// one move ahead on a copy of the codes: goal progress first, then special gems made, then
// pieces cleared. It picks one by a softmax over those values whose temperature is the
// player's skill setting (0 = always the best).

#include <random>
#include <vector>

class GameLogic;

namespace sim {

struct Exchange {
    int a = -1; // the piece touched first
    int b = -1; // its neighbour
    // The look-ahead: goal units gained, special gems made, pieces cleared.
    double goal = 0;
    int specials = 0;
    int cleared = 0;

    double value() const { return goal * 4.0 + specials * 2.0 + cleared * 0.5; }
};

// Every exchange the rules would carry out on the board as it stands, lowest cells first.
std::vector<Exchange> legalExchanges(GameLogic& logic);

// Index of the exchange to make; -1 when `choices` is empty. Draws one value from `rng`
// whenever there is a choice, so a play's draws do not depend on the values.
int pickExchange(const std::vector<Exchange>& choices, double temperature, std::mt19937& rng);

// The cell whose piece counts most toward the goals still open, for the hammer; -1 if none.
int bestHammerCell();

} // namespace sim
