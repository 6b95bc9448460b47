#pragma once

// One turn of the bot on a level that is running anywhere (a game scene in a window, a
// headless play): the tutorial's move or tip answer, a refused continue offer, or the chosen
// exchange on a board at rest with the hint showing. Tools are left alone. Used to record
// plays through the game's own screens.

#include <random>

class GameLogic;

namespace sim {

// Acts through the rules' input entry points (so a recorder sees it); true when it did.
bool botTurn(GameLogic& logic, double temperature, std::mt19937& rng);

} // namespace sim
