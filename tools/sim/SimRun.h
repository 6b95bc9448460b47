#pragma once

// Runs plays headless: the engine set up once without a window, then the plays spread over
// worker processes (the rules engine and its board are one per process), each play seeded on
// its own so the results are the same for any number of workers.

#include "tools/sim/SimPlay.h"

#include <string>
#include <vector>

namespace sim {

struct Task {
    int level = 1;
    int play = 0;
};

// The engine, headless: a running scene, screen metrics, the resource folder, and a writable
// folder of its own (removed at the end) so a run never touches a player's saved data.
class HeadlessGame {
public:
    // False with `error` when the asset folder holds no levels. `verbose` writes the game's
    // log lines to standard error.
    bool open(const std::string& assetsDir, bool verbose, std::string& error);
    ~HeadlessGame();

    engine::Node* scene() const { return m_scene; }
    // Gives the next play an empty saved-data folder of its own, so it starts as a new
    // player's would whatever other plays save beside it.
    void freshSave() const;
    // Removes the last play's saved data.
    void dropSave() const;
    // Replaces the running scene by an empty one.
    void freshScene() const;
    // Everything a play starts from: an empty saved-data folder of its own, a new scene, and
    // the data and level managers as a new player's.
    void beginPlay() const;

private:
    mutable engine::Node* m_scene = nullptr;
    mutable std::string m_playDir;
    std::string m_dataDir;
};

// The plays of `tasks` with the settings of `spec` (its level and play are the task's), in
// the order of `tasks`, each in a process of its own forked from this one. `progress` shows a
// bar on standard error.
std::vector<PlayResult> runPlays(const HeadlessGame& game, const std::vector<Task>& tasks,
                                 const PlaySpec& spec, int jobs, bool progress);

// Plays a recorded play back in this process, from an empty saved state.
PlayResult replayTask(const HeadlessGame& game, const Replay& replay);

// Plays one task in this process.
PlayResult playTask(const HeadlessGame& game, const Task& task, const PlaySpec& spec,
                    Replay* replay = nullptr);

} // namespace sim
