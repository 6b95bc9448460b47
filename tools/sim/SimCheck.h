#pragma once

// The simulator's checks: the level checks run by the test suite, and the signature line of
// a fixed set of plays that proves a change moved no play it did not mean to.

#include "tools/sim/SimRun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

constexpr int kCheckPlays = 50;

// Each level parses, deals a board without a line that offers a move, and the bot wins it at
// least once in `plays` plays. One text per problem, naming the level.
std::vector<std::string> checkLevels(const HeadlessGame& game, const std::vector<int>& levels,
                                     int plays, const PlaySpec& spec, int jobs);

struct Signature {
    int plays = 0;
    int wins = 0;
    std::int64_t frames = 0;
    std::int64_t matches = 0;
    std::int64_t score = 0;
    std::uint64_t hash = 0;

    // "signature plays=80 wins=.. frames=.. matches=.. score=.. hash=0123456789abcdef"
    std::string line() const;
};

// The levels and seeds of the signature line.
std::vector<Task> signatureTasks();
Signature signatureOf(const std::vector<Task>& tasks, const std::vector<PlayResult>& results);
Signature benchSignature(const HeadlessGame& game, const PlaySpec& spec, int jobs);

} // namespace sim
