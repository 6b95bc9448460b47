#pragma once

// A recorded play of one level: the level, the seed, the inventory and boosts it began with,
// and the player's inputs stamped with the frame they arrived before. The text format is
// described in docs/formats.md.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class ReplayEventKind {
    TouchDown, // value: the cell touched, -1 off the board
    TouchMove,
    TouchUp,
    Tool,      // value: the tool button
    Cancel,    // the waiting tool was cancelled
    Continue,  // the continue offer was taken
    GiveUp,    // the continue offer was refused
    TipOk,     // the tutorial step's tip was answered with its button
    SkipGuide, // the tutorial was skipped
};

struct ReplayEvent {
    ReplayEventKind kind = ReplayEventKind::TouchDown;
    int value = 0;
};

struct ReplayInput {
    int frame = 0;
    ReplayEvent event;
};

struct Replay {
    static constexpr int kToolCount = 6;

    int level = 1;
    std::uint32_t seed = 0;
    std::array<int, kToolCount> tools{};
    std::array<bool, 3> boosts{};
    // Frames the play lasted.
    int frames = 0;
    std::vector<ReplayInput> inputs;
};

// Limits of what a replay file may hold.
struct ReplayLimits {
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxInputs = 100000;
    static constexpr int kMaxFrames = 10000000;
    static constexpr int kMaxLevel = 9999;
    static constexpr int kMaxToolCount = 9999;
};

struct ReplayReadResult {
    bool ok = false;
    Replay replay;
    // Why the text was refused: a fixed message.
    std::string error;
    // The line (from 1) that was refused, 0 when the whole text was.
    int line = 0;
};

// Reads a replay; a refused text is also logged as "[Replay] refused: <error> (line N)".
ReplayReadResult readReplay(const std::string& text);
std::string writeReplay(const Replay& replay);

const char* replayEventName(ReplayEventKind kind);

// Collects the inputs of a level while it is played.
class ReplayRecorder {
public:
    explicit ReplayRecorder(Replay start) : m_replay(std::move(start)) {}
    void add(int frame, ReplayEvent event) { m_replay.inputs.push_back({frame, event}); }
    Replay& replay() { return m_replay; }

private:
    Replay m_replay;
};
