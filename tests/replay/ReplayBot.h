#pragma once

// A simple player for recording replays: on every frame with an armed hint it makes the
// lowest exchange of two plain neighbours that makes a line, uses tools when its plan says,
// and answers the continue offer.

#include "game/board/Replay.h"
#include "game/board/ReplayPlayer.h"

#include <cstdint>

namespace engine {
class Node;
}

namespace ReplayBot {

struct Plan {
    const char* name;
    int level;
    std::uint32_t seed;
    // Continue offers taken before giving up.
    int continues;
    // Tools used: the first the hammer on the board's centre after the second move, the second
    // the shuffle after the fourth move.
    int tools;
};

struct Recording {
    Replay replay;
    ReplayEnd end;
};

// The director and screen metrics a headless play needs.
void prepareHeadless();
// Plays the plan's level on `parent` to its end, recording every input.
Recording record(const Plan& plan, engine::Node* parent);

} // namespace ReplayBot
