#include "tools/sim/SimPlay.h"

#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/DataManager.h"
#include "tools/sim/SimBot.h"

#include <cmath>

namespace sim {

namespace {

constexpr int kToolTime = 0;
constexpr int kToolMoves = 1;
constexpr int kToolHammer = 2;

std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

bool holds(int tool) {
    const ToolInfo* info = DataManager::getInstance()->getToolInfo(tool);
    return info && info->getHoldCount() > 0;
}

// The tool the bot presses now, or -1: one more move or more time when the limit is about
// to run out, the hammer on a goal piece a little before.
int toolToPress(const GameBase& base) {
    if (base.Win_Condition_Finished()) {
        return -1;
    }
    const bool stepLimited = base.m_loseLimit[LOSE_STEP] > 0;
    const float left = stepLimited ? base.m_loseLeft[LOSE_STEP] : base.m_loseLeft[LOSE_TIME];
    if (stepLimited && left <= 1 && holds(kToolMoves)) {
        return kToolMoves;
    }
    if (!stepLimited && left < 5 && holds(kToolTime)) {
        return kToolTime;
    }
    if ((stepLimited ? left <= 2 : left < 10) && holds(kToolHammer)) {
        return kToolHammer;
    }
    return -1;
}

void fillEnd(PlayResult& result, const GameLogic& logic) {
    const ReplayEnd end = currentEnd(logic);
    result.won = end.won;
    result.score = end.score;
    result.stars = end.stars;
    result.frames = end.frames;
    result.boardHash = end.boardHash;
}

} // namespace

PlayResult replayLevel(const Replay& replay, engine::Node* parent) {
    PlayResult result;
    result.level = replay.level;
    ReplayPlayer player;
    if (!player.start(replay, parent)) {
        GameBase::clearInstance();
        return result;
    }
    result.readable = true;
    player.run();
    fillEnd(result, *player.logic());
    GameBase::clearInstance();
    return result;
}

std::uint32_t playSeed(std::uint32_t runSeed, int level, int play) {
    const std::uint64_t key = (std::uint64_t{runSeed} << 32) ^
                              (static_cast<std::uint64_t>(level) << 20) ^
                              static_cast<std::uint64_t>(play);
    return static_cast<std::uint32_t>(splitMix(key) >> 32);
}

PlayResult playLevel(const PlaySpec& spec, engine::Node* parent, Replay* replay) {
    PlayResult result;
    result.level = spec.level;
    result.play = spec.play;

    Replay start;
    start.level = spec.level;
    start.seed = playSeed(spec.runSeed, spec.level, spec.play);
    if (spec.tools) {
        start.tools = {1, 1, 1, 1, 1, 1};
    }
    start.frames = kMaxPlayFrames;
    // The bot's own draws come from a stream of their own, so the rules engine's generator
    // sees exactly what a replay of this play will give it.
    std::mt19937 botRandom(start.seed ^ 0x5eedb07u);

    ReplayPlayer player;
    if (!player.start(start, parent)) {
        GameBase::clearInstance();
        return result;
    }
    result.readable = true;
    GameLogic& logic = *player.logic();
    logic.recordPlay(start.seed);
    const GameBase& base = *GameBase::getInstance();
    const float movesAtStart = base.m_loseLeft[LOSE_STEP];
    const float timeAtStart = base.m_loseLeft[LOSE_TIME];

    int lastShuffles = 0;
    int lastCombo = 0;
    bool hammerWaits = false;
    bool decided = false;
    float movesLeft = movesAtStart;
    float timeLeft = timeAtStart;
    while (player.step()) {
        // Shuffles and matches, from the counters the rules keep per move.
        if (logic.m_shufflesThisMove > lastShuffles) {
            result.shuffles += logic.m_shufflesThisMove - lastShuffles;
        }
        lastShuffles = logic.m_shufflesThisMove;
        result.matches += logic.m_combo >= lastCombo ? logic.m_combo - lastCombo : logic.m_combo;
        lastCombo = logic.m_combo;

        // Moves and time used are read when the level is first decided, before the move
        // bonus spends what was left.
        if (!decided && logic.m_state != STATE_PLAYING && logic.m_state != STATE_PAUSED) {
            decided = true;
            movesLeft = base.m_loseLeft[LOSE_STEP];
            timeLeft = base.m_loseLeft[LOSE_TIME];
        } else if (logic.m_state == STATE_PLAYING) {
            decided = false;
        }
        if (logic.m_endOfferOpen) {
            // The bot never pays to go on: the pass rate is that of the level as dealt.
            logic.onGameEndLose();
            continue;
        }
        if (logic.m_guideActive) {
            // A tutorial step: make the move it shows, or answer its tip when it shows none
            // (the step's target is 0 then).
            if (board::isCell(logic.m_guideCell) && logic.m_guideTarget > 0 &&
                board::isCell(logic.m_guideTarget)) {
                logic.mTouchBegan(ReplayPlayer::touchPoint(logic.m_guideCell));
                logic.mTouchMoved(ReplayPlayer::touchPoint(logic.m_guideTarget));
                logic.mTouchEnded(ReplayPlayer::touchPoint(logic.m_guideTarget));
            } else {
                logic.answerGuideTip();
            }
            continue;
        }
        if (logic.m_state != STATE_PLAYING) {
            continue;
        }
        // A player moves on a board at rest with the hint showing (rest first: it is the
        // cheaper test and fails on most frames).
        if (!logic.isInCustomTime() || !logic.hasHelpAnim()) {
            continue;
        }
        if (hammerWaits) {
            const int cell = bestHammerCell();
            if (cell >= 0) {
                logic.mTouchBegan(ReplayPlayer::touchPoint(cell));
            } else {
                logic.toolCancelClick();
            }
            hammerWaits = false;
            continue;
        }
        if (spec.tools) {
            const int tool = toolToPress(base);
            if (tool >= 0 && (tool != kToolHammer || bestHammerCell() >= 0)) {
                logic.OnControllerButtonClicked(tool);
                hammerWaits = tool == kToolHammer;
                continue;
            }
        }
        const std::vector<Exchange> choices = legalExchanges(logic);
        const int pick = pickExchange(choices, spec.skill, botRandom);
        if (pick >= 0) {
            const Exchange& move = choices[static_cast<std::size_t>(pick)];
            const float movesBefore = base.m_loseLeft[LOSE_STEP];
            logic.mTouchBegan(ReplayPlayer::touchPoint(move.a));
            logic.mTouchMoved(ReplayPlayer::touchPoint(move.b));
            logic.mTouchEnded(ReplayPlayer::touchPoint(move.b));
            ++result.exchanges;
            if (base.m_loseLimit[LOSE_STEP] > 0 && base.m_loseLeft[LOSE_STEP] >= movesBefore) {
                ++result.refusedExchanges;
            }
        }
    }
    fillEnd(result, logic);
    if (!decided) {
        movesLeft = base.m_loseLeft[LOSE_STEP];
        timeLeft = base.m_loseLeft[LOSE_TIME];
    }
    result.movesUsed = static_cast<int>(movesAtStart - movesLeft);
    result.timeUsedMs = static_cast<int>(std::lround((timeAtStart - timeLeft) * 1000));
    result.failedPlans = logic.m_planner.failedAttempts();
    if (replay) {
        *replay = *logic.recordedPlay();
    }
    GameBase::clearInstance();
    return result;
}

} // namespace sim
