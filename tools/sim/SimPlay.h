#pragma once

// One play of one level by the bot, headless: the level set up as a replay would start it,
// then frame by frame (fixed 1/60 s) the bot's inputs and the rules engine's step, until the
// level has ended. Every play is recorded as a replay, so any play can be watched again.

#include "game/board/Replay.h"

#include <cstdint>

namespace engine {
class Node;
}

namespace sim {

struct PlaySpec {
    int level = 1;
    int play = 0;
    std::uint32_t runSeed = 0;
    // The softmax temperature of the bot's choice (0 = always the best exchange).
    double skill = 0.5;
    // One of each tool held, and the bot uses the hammer and the shuffle when stuck.
    bool tools = false;
};

struct PlayResult {
    int level = 0;
    int play = 0;
    bool readable = false; // the level could be read and set up
    bool won = false;
    int movesUsed = 0;
    int timeUsedMs = 0;
    int score = 0;
    int stars = 0;
    int shuffles = 0;
    int failedPlans = 0;
    int matches = 0;
    // Exchanges the bot made, and those the rules turned back (a move-limited level spends a
    // move on every accepted one): a bot that plays fair has none.
    int exchanges = 0;
    int refusedExchanges = 0;
    int frames = 0;
    std::uint64_t boardHash = 0;
};

// The seed of one play, from the run's seed, the level and the play's index only, so a
// result never depends on the number of jobs or the order of the plays.
std::uint32_t playSeed(std::uint32_t runSeed, int level, int play);

// Frames after which a play is cut (a level that has not ended by then is counted lost).
constexpr int kMaxPlayFrames = 60 * 60 * 20;

// Plays `spec` on `parent` (a node of the running scene); `replay`, when given, receives the
// recorded play.
PlayResult playLevel(const PlaySpec& spec, engine::Node* parent, Replay* replay = nullptr);

// Plays a recorded play back on `parent` to its end.
PlayResult replayLevel(const Replay& replay, engine::Node* parent);

} // namespace sim
