/*
 * Replays a recorded level by feeding its inputs to a GameLogic frame by frame, then sums up how
 * the play ended in values that can be compared. Starting loads the level, sets the inventory,
 * boosts and random seed, and only then builds the logic. Each step delivers the inputs that are
 * due, advances the rules by one fixed frame and runs the director's loop. The board and inventory
 * live in singletons, so a replay works on the same shared state as any other play in the process.
 */
#include "game/board/ReplayPlayer.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/GameUtils.h"
#include "game/progress/DataManager.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

// Changing either constant changes the hashes, so ones kept from earlier runs would no longer
// compare equal.
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t mix(std::uint64_t hash, int value) {
    // The unsigned copy gives negative codes a well-defined shift. Bytes are taken lowest first by
    // value, so the result does not depend on the machine's byte order.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xffu;
        hash *= kFnvPrime;
    }
    return hash;
}

} // namespace

engine::Vec2 ReplayPlayer::touchPoint(int cell) {
    // A negative cell stands for a touch off the board and gets a point far away from it.
    if (cell < 0) {
        return {-100000, -100000};
    }
    const AutoSceneSize* size = AutoSceneSize::getInstance();
    return GameUtils::GetBlockPos(cell) -
           engine::Vec2(size->boardAreaCenter.x, size->screenCenter.y);
}

std::string ReplayEnd::line() const {
    char text[160];
    // With 32-bit ints of up to 11 characters the line takes at most 139, so 160 holds it; a new
    // field must be counted in. The hash is padded to 16 hex digits.
    std::snprintf(text, sizeof text,
                  "state=%d won=%d score=%d stars=%d moves=%d time_ms=%d frames=%d "
                  "board=%016" PRIx64,
                  static_cast<int>(state), won ? 1 : 0, score, stars, movesLeft, timeLeftMs, frames,
                  boardHash);
    return text;
}

// Covers the codes of blocks and then gems, in container order, so the same codes in other places
// normally give another hash. Score, moves and time are not part of it.
std::uint64_t boardHash() {
    const GameBase* base = GameBase::getInstance();
    std::uint64_t hash = kFnvOffset;
    for (const auto& block : base->m_blocks) {
        hash = mix(hash, block->getCode());
    }
    for (const auto& gem : base->m_gems) {
        hash = mix(hash, gem->getCode());
    }
    return hash;
}

ReplayEnd currentEnd(const GameLogic& logic) {
    const GameBase* base = GameBase::getInstance();
    ReplayEnd end;
    end.state = logic.m_state;
    end.won = logic.m_levelWon;
    end.score = logic.m_score;
    for (int score : {logic.m_star1Score, logic.m_star2Score, logic.m_star3Score}) {
        // Counts the thresholds reached: a score of 500 against 300, 450 and 900 gives 2 stars.
        end.stars += logic.m_score >= score ? 1 : 0;
    }
    end.movesLeft = static_cast<int>(base->m_loseLeft[LOSE_STEP]);
    // Seconds become whole milliseconds by rounding, so 12.3456 gives 12346.
    end.timeLeftMs = static_cast<int>(std::lround(base->m_loseLeft[LOSE_TIME] * 1000));
    end.frames = logic.m_frame;
    end.boardHash = boardHash();
    return end;
}

ReplayPlayer::~ReplayPlayer() {
    if (m_logic) {
        m_logic->release();
    }
}

bool ReplayPlayer::start(const Replay& replay, engine::Node* parent) {
    m_replay = replay;
    m_next = 0;
    DataManager* data = DataManager::getInstance();
    // Loading comes first, so a level that cannot be read leaves the tool counts, boosts and seed
    // as they were.
    if (!data->loadGameMap(GAMEMODE_LEVEL, replay.level)) {
        engine::log("[Replay] level %d cannot be read", replay.level);
        return false;
    }
    for (int tool = 0; tool < Replay::kToolCount; ++tool) {
        if (ToolInfo* info = data->getToolInfo(tool)) {
            info->setHoldCount(replay.tools[static_cast<std::size_t>(tool)]);
        }
    }
    data->coinToolSelected = replay.boosts;
    GameBase::clearInstance();
    // Seeded right before the logic is built, so that random draws during its construction and
    // init already follow the recorded seed. A draw added in between would shift the sequence and
    // the replay would diverge.
    engine::seedRandom(replay.seed);
    m_logic = new GameLogic(parent);
    return m_logic->init();
}

bool ReplayPlayer::finished() const {
    return !m_logic || m_logic->m_state == STATE_ENDED || m_logic->m_frame >= m_replay.frames;
}

bool ReplayPlayer::step() {
    if (!stepRules()) {
        return false;
    }
    engine::Director::getInstance()->mainLoop(kFrameTime);
    return true;
}

bool ReplayPlayer::stepRules() {
    if (!m_logic) {
        return false;
    }
    // The inputs of this frame first: the last answer may come after the last frame step.
    const std::vector<ReplayInput>& inputs = m_replay.inputs;
    // Several inputs of one frame are delivered in recorded order before the update: with frames
    // 5, 5, 7 and the logic at 5, the first two go out and the third waits.
    while (m_next < inputs.size() && inputs[m_next].frame <= m_logic->m_frame) {
        deliver(*m_logic, inputs[m_next].event);
        ++m_next;
    }
    // Tested after delivery because an input can change the logic's state. An input stamped with
    // the last frame still arrives, though no update follows it.
    if (finished()) {
        return false;
    }
    m_logic->GameUpdate(kFrameTime);
    return true;
}

ReplayEnd ReplayPlayer::run() {
    while (step()) {
    }
    return m_logic ? currentEnd(*m_logic) : ReplayEnd{};
}

// Touches are turned from cells back into points, so they pass through the same handlers as a
// player's. The kinds after Tool ignore `event.value`.
void ReplayPlayer::deliver(GameLogic& logic, const ReplayEvent& event) {
    switch (event.kind) {
    case ReplayEventKind::TouchDown:
        logic.mTouchBegan(touchPoint(event.value));
        break;
    case ReplayEventKind::TouchMove:
        logic.mTouchMoved(touchPoint(event.value));
        break;
    case ReplayEventKind::TouchUp:
        logic.mTouchEnded(touchPoint(event.value));
        break;
    case ReplayEventKind::Tool:
        logic.OnControllerButtonClicked(event.value);
        break;
    case ReplayEventKind::Cancel:
        logic.toolCancelClick();
        break;
    case ReplayEventKind::Continue:
        logic.onGameEndContiue();
        break;
    case ReplayEventKind::TipOk:
        logic.answerGuideTip();
        break;
    case ReplayEventKind::SkipGuide:
        logic.skipGuide();
        break;
    case ReplayEventKind::GiveUp:
        logic.onGameEndLose();
        break;
    }
}
