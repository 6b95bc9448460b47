#pragma once

// The command line of match3-sim.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Options {
    enum class Mode { Sweep, Merge, Bench, Check, SaveReplay };
    Mode mode = Mode::Sweep;
    std::vector<int> levels;
    int plays = 100;
    std::uint32_t seed = 1;
    int jobs = 0; // 0: one per core
    double skill = 0.5;
    bool tools = false;
    int shardIndex = 0;
    int shardCount = 1;
    std::string outFile;
    // One JSON line per play, for tuning tools that need more than the per-level sums.
    std::string playsFile;
    std::string plotFile;
    std::string assetsDir;
    bool quiet = false;
    bool verbose = false;
    // --check: only the reading, dealing and move checks, no plays.
    bool dealsOnly = false;
    // merge: the shard outputs; save-replay: level, play, file.
    std::vector<std::string> inputs;
    int replayLevel = 0;
    int replayPlay = 0;
    std::string replayFile;
};

constexpr int kMaxPlays = 1000000;
constexpr int kMaxJobs = 256;
constexpr int kMaxLevel = 9999;

// Parses the arguments after the program's name; false with `error` naming the bad flag.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
// "1-200", "5", "1-20,40,60-62" into levels in order; false when malformed or out of range.
bool parseLevels(const std::string& text, std::vector<int>& levels);

const char* usageText();

} // namespace sim
