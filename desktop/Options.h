#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The command line of match3. Every flag with a value takes it as the next argument or after
// "=" ("--frames 3" or "--frames=3").
struct Options {
    std::string dataDir;               // --data-dir: where the saved game lives
    std::optional<std::uint32_t> seed; // --seed: the shared random generator's seed
    int level = 0;                     // --level: level to start (0 = the map)
    std::string assetsDir;             // --assets: resource root ("" = next to the program)
    std::string showWindow;            // --show-window: one level window over a level
    std::string screenshot;            // --screenshot: PNG written after `frames` frames
    int frames = 1;                    // --frames
    int windowWidth = 0;               // --window WxH (0 = 720 × 1280 fitted to the screen)
    int windowHeight = 0;
    bool softwareRenderer = false; // --software
    bool offscreen = false;        // --offscreen: draw without a display (for screenshots)
    bool gallery = false;          // --gallery: the art gallery in place of the game
    bool world = false;            // --world: the world map in place of the title
    bool timing = false;           // --timing: print the start-up times, exit
    std::string replay;            // --replay: a recorded play to show in the window
    bool fast = false;             // --fast: the replay as fast as frames can be drawn
    std::string record;            // --record: where the play of --level is recorded
    int dumpState = 0;             // --dump-state N: the level's state every N frames (0 = off)
    bool shop = false;             // --shop: open the shop over the first screen
    std::string storeAnswer;       // --store-answer: succeed, fail, cancel or ask
    bool soundLog = false;         // --sound-log: a log line for each sound the game plays
    bool help = false;             // --help
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// The answers --store-answer takes.
const std::vector<std::string>& storeAnswers();

// Reads the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);
// The --help text.
std::string usage();

// The asset folder to run from: `requested` when given, else `besideProgram` (the build's
// assets folder next to the program), else `builtIn`. Empty with `error` naming the folder
// when none exists.
std::string chooseAssetDir(const std::string& requested, const std::string& besideProgram,
                           const std::string& builtIn, std::string& error);

} // namespace desktop
