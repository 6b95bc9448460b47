#include "tools/sim/SimRun.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/textures/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/LevelFile.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sim {

namespace {

std::string resultLine(const PlayResult& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %016" PRIx64 "\n",
                  r.level, r.play, r.readable ? 1 : 0, r.won ? 1 : 0, r.movesUsed, r.timeUsedMs,
                  r.score, r.stars, r.shuffles, r.failedPlans, r.matches, r.exchanges,
                  r.refusedExchanges, r.frames, r.boardHash);
    return line;
}

bool readResultLine(const std::string& line, PlayResult& r) {
    int readable = 0;
    int won = 0;
    const int fields = std::sscanf(
        line.c_str(), "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %" SCNx64, &r.level, &r.play,
        &readable, &won, &r.movesUsed, &r.timeUsedMs, &r.score, &r.stars, &r.shuffles,
        &r.failedPlans, &r.matches, &r.exchanges, &r.refusedExchanges, &r.frames, &r.boardHash);
    r.readable = readable != 0;
    r.won = won != 0;
    return fields == 15;
}

void drawProgress(std::size_t done, std::size_t total) {
    const int width = 40;
    const int filled = total ? static_cast<int>(width * done / total) : width;
    std::fprintf(stderr, "\r[%.*s%*s] %zu/%zu plays", filled,
                 "########################################", width - filled, "", done, total);
    std::fflush(stderr);
}

// The plays save into folders that are thrown away with the run: syncing them to the disk
// (several times a play) costs time and keeps nothing.
class UnsyncedFileOps : public engine::store_file::FileOps {
public:
    int fsync(int) override { return 0; }
};

UnsyncedFileOps s_unsyncedFiles;

} // namespace

bool HeadlessGame::open(const std::string& assetsDir, bool verbose, std::string& error) {
    // The rules log every deal and window; a sweep of thousands of plays keeps quiet.
    if (verbose) {
        engine::setLogSink(
            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    } else {
        engine::setLogSink([](const std::string&) {});
    }
    if (!std::filesystem::exists(std::filesystem::path(assetsDir) / levelFileName(1))) {
        error = "no levels in the asset folder " + assetsDir;
        return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "match3-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder";
        return false;
    }
    m_dataDir = pattern;
    engine::store_file::setFileOps(&s_unsyncedFiles);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(assetsDir);
    files->setWritablePath(m_dataDir);
    // The game's search paths and the board's sheets, as start-up and the game scene set them.
    for (const char* path : AppDelegate::SEARCH_PATHS) {
        files->addSearchPath(path);
    }
    for (const char* sheet : {"plist/Gems.plist", "plist/NewGems.plist", "plist/Blocks.plist"}) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    freshScene();
    return true;
}

void HeadlessGame::freshScene() const {
    // A scene of its own per play: the last play's windows and HUD go with the old one.
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setDrawsFrames(false);
    director->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    m_scene = scene;
}

HeadlessGame::~HeadlessGame() {
    if (!m_dataDir.empty()) {
        engine::store_file::setFileOps(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }
}

void HeadlessGame::freshSave() const {
    // A folder of its own for every play: plays running side by side in other workers save
    // into theirs, so none reads what another saved (a tutorial step marked as seen, say).
    std::error_code ignored;
    if (!m_playDir.empty()) {
        std::filesystem::remove_all(m_playDir, ignored);
    }
    std::string pattern = m_dataDir + "/play-XXXXXX";
    m_playDir = mkdtemp(pattern.data()) ? pattern : m_dataDir;
    engine::FileUtils::getInstance()->setWritablePath(m_playDir);
    engine::KeyValueStore::getInstance()->setDataDirectory(m_playDir);
}

void HeadlessGame::beginPlay() const {
    freshSave();
    freshScene();
    DataManager::getInstance()->reset();
    LevelManager::getInstance()->reset();
}

void HeadlessGame::dropSave() const {
    std::error_code ignored;
    if (!m_playDir.empty() && m_playDir != m_dataDir) {
        std::filesystem::remove_all(m_playDir, ignored);
    }
    m_playDir.clear();
}

PlayResult playTask(const HeadlessGame& game, const Task& task, const PlaySpec& spec,
                    Replay* replay) {
    // Every play starts from the same saved state (none) on a scene of its own, whatever was
    // played before it.
    game.beginPlay();
    PlaySpec one = spec;
    one.level = task.level;
    one.play = task.play;
    return playLevel(one, game.scene(), replay);
}

PlayResult replayTask(const HeadlessGame& game, const Replay& replay) {
    game.beginPlay();
    return replayLevel(replay, game.scene());
}

// Plays one task in a child process forked from the caller's state, so no play ever sees
// what an earlier one left behind (in this process's singletons, caches or heap): a play's end
// depends only on its seed, whatever ran before it.
PlayResult playIsolated(const HeadlessGame& game, const Task& task, const PlaySpec& spec) {
    int fds[2];
    if (pipe(fds) != 0) {
        return playTask(game, task, spec);
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return playTask(game, task, spec);
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string line = resultLine(playTask(game, task, spec));
        game.dropSave();
        const bool written =
            write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    std::string line;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    PlayResult result;
    if (!readResultLine(line, result)) {
        std::fprintf(stderr, "match3-sim: play %d of level %d ended without a result\n", task.play,
                     task.level);
        result = PlayResult{};
        result.level = task.level;
        result.play = task.play;
    }
    return result;
}

std::vector<PlayResult> runPlays(const HeadlessGame& game, const std::vector<Task>& tasks,
                                 const PlaySpec& spec, int jobs, bool progress) {
    std::vector<PlayResult> results(tasks.size());
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(tasks.size())));
    if (jobs == 1) {
        for (std::size_t k = 0; k < tasks.size(); ++k) {
            results[k] = playIsolated(game, tasks[k], spec);
            if (progress) {
                drawProgress(k + 1, tasks.size());
            }
        }
        if (progress) {
            std::fputc('\n', stderr);
        }
        return results;
    }

    // Each worker plays every jobs-th task, writes one line per play to its own file and one
    // byte per play to the pipe the bar is drawn from.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return runPlays(game, tasks, spec, 1, progress);
    }
    std::fflush(nullptr);
    const std::string base = std::filesystem::temp_directory_path().string() + "/match3-sim-" +
                             std::to_string(getpid()) + "-";
    std::vector<pid_t> workers;
    for (int worker = 0; worker < jobs; ++worker) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            std::ofstream out(base + std::to_string(worker));
            for (std::size_t k = static_cast<std::size_t>(worker); k < tasks.size();
                 k += static_cast<std::size_t>(jobs)) {
                out << resultLine(playIsolated(game, tasks[k], spec));
                const char tick = 1;
                (void)!write(pipeFds[1], &tick, 1);
            }
            out.close();
            _exit(out ? 0 : 1);
        }
        if (pid > 0) {
            workers.push_back(pid);
        }
    }
    close(pipeFds[1]);
    std::size_t done = 0;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
        if (progress) {
            drawProgress(done, tasks.size());
        }
    }
    close(pipeFds[0]);
    if (progress) {
        std::fputc('\n', stderr);
    }
    bool allFine = workers.size() == static_cast<std::size_t>(jobs);
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        allFine = allFine && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::vector<bool> seen(tasks.size(), false);
    for (int worker = 0; worker < jobs; ++worker) {
        const std::string path = base + std::to_string(worker);
        std::ifstream in(path);
        std::string line;
        std::size_t k = static_cast<std::size_t>(worker);
        while (std::getline(in, line) && k < tasks.size()) {
            PlayResult r;
            if (readResultLine(line, r)) {
                results[k] = r;
                seen[k] = true;
            }
            k += static_cast<std::size_t>(jobs);
        }
        std::remove(path.c_str());
    }
    // A play a worker did not report (it crashed) is played here, so the report stays whole.
    for (std::size_t k = 0; k < tasks.size(); ++k) {
        if (!seen[k]) {
            if (allFine) {
                std::fprintf(stderr, "match3-sim: play %d of level %d was not reported\n",
                             tasks[k].play, tasks[k].level);
            }
            results[k] = playIsolated(game, tasks[k], spec);
        }
    }
    return results;
}

} // namespace sim
