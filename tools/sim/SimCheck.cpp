/*
 * Checks that levels can be dealt and won, and condenses a fixed set of plays into one comparable
 * line. checkLevels deals each level once through dealProblem, then gives the ones that passed to
 * runPlays in rounds until they are won or the plays run out. benchSignature pins the settings
 * that shape the plays, runs the signatureTasks list and folds the results together in
 * signatureOf.
 */
#include "tools/sim/SimCheck.h"

#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "tools/sim/SimBot.h"

#include <array>
#include <cinttypes>
#include <cstdio>

namespace sim {

namespace {

// Changing this seed changes the plays behind the signature, so lines from before and after could
// not be compared.
constexpr std::uint32_t kSignatureSeed = 20261225u;
// Plays per round of the win check: levels won in a round are not played again.
constexpr int kPlaysPerRound = 5;

// FNV-1a over the eight bytes of the value, lowest first. Shifting instead of reading memory gives
// the same hash on any byte order, and zero bytes still change it through the multiplication.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xffu;
        hash *= 1099511628211ull;
    }
    return hash;
}

// What is wrong with the level's first deal, or an empty text.
std::string dealProblem(const HeadlessGame& game, int level, const PlaySpec& spec) {
    game.beginPlay();
    Replay start;
    start.level = level;
    start.seed = playSeed(spec.runSeed, level, 0);
    // Long enough for the deal to come in and the first hint to arm.
    start.frames = 1500;
    ReplayPlayer player;
    char text[96];
    // A failed start clears the game instance too, so no path leaves it behind for the next level.
    if (!player.start(start, game.scene())) {
        GameBase::clearInstance();
        std::snprintf(text, sizeof text, "level %d: cannot be read or set up", level);
        return text;
    }
    GameLogic& logic = *player.logic();
    // Ends as soon as a hint or the guide is up, or when the player has no more steps to make.
    while (!logic.hasHelpAnim() && !logic.m_guideActive && player.step()) {
    }
    const GameBase& base = *GameBase::getInstance();
    std::array<int, BOARD_CELLS> codes{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        codes[i] = base.gem(i)->isEmpty() ? 0 : base.gem(i)->getCode();
    }
    std::string problem;
    for (int i = 0; i < BOARD_CELLS && problem.empty(); ++i) {
        // The first line found ends the loop, and the move check below is then skipped, so a level
        // reports one problem at most.
        if (codes[i] > 0 && logic.matchColors(i, codes.data())) {
            std::snprintf(text, sizeof text, "level %d: the first deal has a line at cell %d",
                          level, i);
            problem = text;
        }
    }
    if (problem.empty() && legalExchanges(logic).empty()) {
        std::snprintf(text, sizeof text, "level %d: the first deal offers no move", level);
        problem = text;
    }
    // Comes after the last use of base and logic, since base refers to the instance being cleared.
    GameBase::clearInstance();
    return problem;
}

} // namespace

// Levels whose deal fails are reported at once and never played. With plays at 0 only the deals
// are checked.
std::vector<std::string> checkLevels(const HeadlessGame& game, const std::vector<int>& levels,
                                     int plays, const PlaySpec& spec, int jobs) {
    std::vector<std::string> problems;
    std::vector<int> toWin;
    for (int level : levels) {
        std::string problem = dealProblem(game, level, spec);
        if (problem.empty()) {
            toWin.push_back(level);
        } else {
            problems.push_back(std::move(problem));
        }
    }
    // With 12 plays the rounds cover plays 0 to 4, 5 to 9, and 10 to 11.
    for (int first = 0; first < plays && !toWin.empty(); first += kPlaysPerRound) {
        std::vector<Task> tasks;
        for (int level : toWin) {
            for (int play = first; play < std::min(plays, first + kPlaysPerRound); ++play) {
                tasks.push_back({level, play});
            }
        }
        const std::vector<PlayResult> results = runPlays(game, tasks, spec, jobs, false);
        std::vector<int> stillToWin;
        for (int level : toWin) {
            bool won = false;
            // Results are matched by level number, so their order does not matter here.
            for (const PlayResult& result : results) {
                won = won || (result.level == level && result.won);
            }
            if (!won) {
                stillToWin.push_back(level);
            }
        }
        toWin = std::move(stillToWin);
    }
    // What is left in toWin was never won. With no plays asked for, that says nothing about a
    // level, so an empty list is used instead.
    for (int level : plays > 0 ? toWin : std::vector<int>{}) {
        char text[96];
        std::snprintf(text, sizeof text, "level %d: the bot won none of %d plays", level, plays);
        problems.push_back(text);
    }
    return problems;
}

// Even with every number at its longest the line takes about 150 characters, so it fits the
// buffer. The hash is padded to 16 digits.
std::string Signature::line() const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "signature plays=%d wins=%d frames=%" PRId64 " matches=%" PRId64 " score=%" PRId64
                  " hash=%016" PRIx64,
                  plays, wins, frames, matches, score, hash);
    return text;
}

// Ten levels with eight plays each make 80 tasks. Changing either list changes the signature.
std::vector<Task> signatureTasks() {
    std::vector<Task> tasks;
    for (int level : {1, 5, 12, 25, 40, 60, 90, 120, 160, 200}) {
        for (int play = 0; play < 8; ++play) {
            tasks.push_back({level, play});
        }
    }
    return tasks;
}

// The hash depends on order, so results must come in the same order each time. tasks only limits
// how many are read.
Signature signatureOf(const std::vector<Task>& tasks, const std::vector<PlayResult>& results) {
    Signature signature;
    signature.hash = 14695981039346656037ull;
    for (std::size_t k = 0; k < tasks.size() && k < results.size(); ++k) {
        const PlayResult& r = results[k];
        ++signature.plays;
        signature.wins += r.won ? 1 : 0;
        signature.frames += r.frames;
        signature.matches += r.matches;
        signature.score += r.score;
        // The number of matches is summed above but does not enter the hash.
        for (std::uint64_t value :
             {static_cast<std::uint64_t>(r.level), static_cast<std::uint64_t>(r.play),
              static_cast<std::uint64_t>(r.won), static_cast<std::uint64_t>(r.score),
              static_cast<std::uint64_t>(r.frames), r.boardHash}) {
            signature.hash = mix(signature.hash, value);
        }
    }
    return signature;
}

// Works on a copy of the settings: seed, skill and tools are fixed, and the other fields stay as
// the caller set them.
Signature benchSignature(const HeadlessGame& game, const PlaySpec& spec, int jobs) {
    PlaySpec fixed = spec;
    fixed.runSeed = kSignatureSeed;
    fixed.skill = 0.5;
    fixed.tools = false;
    const std::vector<Task> tasks = signatureTasks();
    return signatureOf(tasks, runPlays(game, tasks, fixed, jobs, false));
}

} // namespace sim
