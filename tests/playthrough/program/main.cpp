// playthrough: the game from launch to level 2 unlocked, headless, as a child process for the
// restart tests (docs/lifecycle.md).
//
//   playthrough DATA_DIR play REPLAY [--die-at-flush-step K]
//       the whole play-through; prints the saved game before, once level 1 started and after
//       the win, the map's level 2 button, and how many store flush steps ran. With
//       --die-at-flush-step the process kills itself (SIGKILL) at the K-th flush step.
//   playthrough DATA_DIR inspect
//       start-up and the map only; prints the saved game found and the level 2 button.
//   playthrough DATA_DIR record REPLAY_OUT [SEED]
//       the simulator's bot plays level 1 through the same screens; its play is written.

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/playthrough/program/PlayThrough.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int usage() {
    std::fputs("usage: playthrough DATA_DIR play REPLAY [--die-at-flush-step K]\n"
               "       playthrough DATA_DIR inspect\n"
               "       playthrough DATA_DIR record REPLAY_OUT [SEED]\n",
               stderr);
    return 2;
}

void report(const char* when) {
    std::printf("%s %s\n", when, playthrough::currentState().line().c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string dataDir = argv[1];
    const std::string mode = argv[2];
    // The game's log goes to standard error, out of the report's way.
    engine::setLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });

    long dieAt = 0;
    long steps = 0;
    if (argc == 6 && std::string(argv[4]) == "--die-at-flush-step") {
        dieAt = std::strtol(argv[5], nullptr, 10);
    } else if (mode == "play" && argc != 4) {
        return usage();
    }
    engine::KeyValueStore::getInstance()->setFlushHook(
        [&steps, dieAt](engine::KeyValueStore::FlushStep) {
            if (++steps == dieAt) {
                std::raise(SIGKILL);
            }
        });

    playthrough::PlayThrough game(dataDir);
    if (!game.reachMap()) {
        return 1;
    }
    report("found");
    std::printf("level2 %s\n", game.levelButtonImage(2).c_str());
    if (mode == "inspect") {
        return 0;
    }

    Replay replay;
    Replay recorded;
    if (mode == "play") {
        std::ifstream in(argv[3]);
        std::stringstream text;
        text << in.rdbuf();
        ReplayReadResult read = readReplay(text.str());
        if (!read.ok) {
            std::fprintf(stderr, "playthrough: %s: %s\n", argv[3], read.error.c_str());
            return 1;
        }
        replay = read.replay;
    } else if (mode == "record") {
        replay.level = 1;
        replay.seed = argc > 4 ? static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 1;
    } else {
        return usage();
    }
    if (!game.playLevelOne(replay, mode == "record" ? &recorded : nullptr)) {
        return 1;
    }
    report("won");
    std::printf("level2 %s\n", game.levelButtonImage(2).c_str());
    std::printf("flush_steps %ld\n", steps);
    if (mode == "record") {
        std::ofstream(argv[3]) << writeReplay(recorded);
    }
    return 0;
}
