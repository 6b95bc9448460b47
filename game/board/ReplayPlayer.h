#pragma once

// Plays a level headless from a replay: the level set up as the game scene does it, then frame
// by frame the inputs of the frame, the rules engine's step and the engine's frame, until the
// level has ended or the replay's frames are used up.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/board/GameEnums.h"
#include "game/board/Replay.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
}
class GameLogic;

// Where a play ended: what a result window would show and a fingerprint of the board.
struct ReplayEnd {
    GAME_STATE state = STATE_PLAYING;
    // The win window opened (rather than the lose window).
    bool won = false;
    int score = 0;
    // Star scores reached by the final score.
    int stars = 0;
    int movesLeft = 0;
    // Whole milliseconds left on the clock.
    int timeLeftMs = 0;
    int frames = 0;
    // FNV-1a (64 bits) of the 90 block codes, then the 90 gem codes.
    std::uint64_t boardHash = 0;

    // "state=4 won=1 score=1234 stars=2 moves=3 time_ms=0 frames=812 board=0123456789abcdef"
    std::string line() const;
    bool operator==(const ReplayEnd&) const = default;
};

// The fingerprint of the board as it stands.
std::uint64_t boardHash();
// The end state of the level as it stands.
ReplayEnd currentEnd(const GameLogic& logic);

class ReplayPlayer {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    ReplayPlayer() = default;
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Sets the replay's level up on `parent` (a node of the running scene): the inventory and
    // boosts it began with, the seed, then `GameLogic::init`. False when the level cannot be
    // read or set up.
    bool start(const Replay& replay, engine::Node* parent);
    // The inputs of the present frame, then one frame; false once the play is over.
    bool step();
    // The inputs of the present frame and the rules engine's step, without the engine's frame
    // (a window host runs that itself, drawing it); false once the play is over.
    bool stepRules();
    // Steps to the end.
    ReplayEnd run();
    bool finished() const;

    GameLogic* logic() const { return m_logic; }

    // Where the game scene delivers a touch on the centre of `cell`; far off the board for -1.
    static engine::Vec2 touchPoint(int cell);
    // Hands one recorded input to the rules through the entry point that recorded it (also
    // to the rules of a running game scene).
    static void deliver(GameLogic& logic, const ReplayEvent& event);

private:
    Replay m_replay;
    std::size_t m_next = 0;
    GameLogic* m_logic = nullptr;
};
