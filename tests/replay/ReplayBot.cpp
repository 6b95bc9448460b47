/*
 * Plays a level without a person and returns the inputs it made together with the end it reached.
 * The game is stepped one frame at a time, and between steps the bot calls the same touch, tool
 * and offer entries that a replay feeds, so the game logic itself records them. Recording is
 * switched on after the player has started, because the logic is taken from it, and before the
 * first step.
 */
#include "tests/replay/ReplayBot.h"

#include "engine/director/Director.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"

#include <array>

namespace ReplayBot {

namespace {

constexpr int kMaxFrames = 30000;

// The lowest pair (a, b) of neighbours whose exchange makes a line; false when none.
bool findMove(GameLogic& logic, int& a, int& b) {
    const GameBase* base = GameBase::getInstance();
    std::array<int, BOARD_CELLS> codes{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        codes[i] = base->gem(i)->getCode();
    }
    // Scans from the last cell back and looks only right and down, which meets each pair once. -1
    // stands for no right neighbour, and the range test must precede codes[other].
    for (int i = BOARD_CELLS - 1; i >= 0; --i) {
        const int col = board::colOf(i);
        for (int other : {col < BOARD_COLS - 1 ? i + 1 : -1, i + BOARD_COLS}) {
            if (other < 0 || other >= BOARD_CELLS || codes[i] == 0 || codes[other] == 0 ||
                !logic.canGemMoveToBlock(i, other) || !logic.canGemMoveToBlock(other, i)) {
                continue;
            }
            std::swap(codes[i], codes[other]);
            const bool line =
                logic.matchColors(i, codes.data()) || logic.matchColors(other, codes.data());
            // Undone before the result is used, so that the next pair is tried on the real board.
            std::swap(codes[i], codes[other]);
            if (line) {
                a = i;
                b = other;
                return true;
            }
        }
    }
    return false;
}

} // namespace

void prepareHeadless() {
    engine::Director::getInstance()->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
}

Recording record(const Plan& plan, engine::Node* parent) {
    Replay start;
    start.level = plan.level;
    start.seed = plan.seed;
    start.tools = {1, 1, 1, 1, 1, 1};
    start.frames = kMaxFrames;
    ReplayPlayer player;
    Recording recording;
    if (!player.start(start, parent)) {
        return recording;
    }
    GameLogic& logic = *player.logic();
    logic.recordPlay(plan.seed);
    int moves = 0;
    int continues = plan.continues;
    int toolsLeft = plan.tools;
    bool hammerWaits = false;
    while (player.step()) {
        if (logic.m_endOfferOpen) {
            if (continues-- > 0) {
                logic.onGameEndContiue();
            } else {
                logic.onGameEndLose();
            }
            continue;
        }
        if (logic.m_state != STATE_PLAYING || !logic.hasHelpAnim()) {
            continue;
        }
        // The hammer needs two inputs: the button first, then its target on a later ready frame.
        if (hammerWaits) {
            logic.mTouchBegan(ReplayPlayer::touchPoint(40));
            hammerWaits = false;
            continue;
        }
        // With two tools this holds at 2 moves (toolsLeft 2) and again at 4 (toolsLeft 1).
        if (toolsLeft > 0 && moves == (plan.tools - toolsLeft + 1) * 2) {
            const int tool = toolsLeft == plan.tools ? 2 : 3;
            logic.OnControllerButtonClicked(tool);
            hammerWaits = tool == 2;
            --toolsLeft;
            continue;
        }
        int a = -1;
        int b = -1;
        if (findMove(logic, a, b)) {
            logic.mTouchBegan(ReplayPlayer::touchPoint(a));
            logic.mTouchMoved(ReplayPlayer::touchPoint(b));
            logic.mTouchEnded(ReplayPlayer::touchPoint(b));
            ++moves;
        }
    }
    // Copied, so the recording outlives the board.
    recording.replay = *logic.recordedPlay();
    recording.end = currentEnd(logic);
    return recording;
}

} // namespace ReplayBot
