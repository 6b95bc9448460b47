#pragma once

// The rules engine of one level in play. The game scene creates it and steps it every frame;
// everything on the board happens inside that step, driven by float timers and flags.
//
// [SECTION] index
//   state of the level ....... fields shared by every rule
//   stage set-up ............. level record -> limits, boosts, cells, origin, first deal
//   blasts, obstacles, creatures ... the blast queue, pending detonations, tops and floors
//                              that go, nests, dirt, viruses, time bombs, eggs, bees, gold
//   planner, matches, swaps, falling ... declarations of the board rules (their own files)

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/board/BoardPlanner.h"
#include "game/board/GameEnums.h"
#include "game/board/GameRecords.h"
#include "game/board/MatchRules.h"
#include "game/board/Replay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Node;
}
class GameUI;

class GameLogic : public engine::Ref {
public:
    // `parent` is the node the HUD is added to (the game scene).
    explicit GameLogic(engine::Node* parent);
    ~GameLogic() override;

    // -- [SECTION] stage set-up (GameLogicSetup.cpp, GameLogicDeal.cpp)

    // Creates the HUD, adds it to the parent and lays the level out: loadGameMapData, the
    // background, initBlock, initGem. False when the HUD could not be made.
    bool initStage();
    // Copies the current stage record into the level: maxima, stars, goals, limits, boosts.
    void loadGameMapData();
    void drawBackground();
    // Gives every cell its position, layers and code, centres the board, draws the cells.
    void initBlock();
    // Centres the playable cells in the play area and stores the board origin.
    void initBlockOffset();
    // Prepares the 90 pieces, plans the first board and queues it to appear row by row.
    void initGem();

    GameUI* getUI() const { return m_ui.get(); }

    // -- [SECTION] state of the level. Read and written by every rule of the board, the HUD
    // and the tests, hence public.

    engine::Node* m_parent = nullptr;
    engine::RefPtr<GameUI> m_ui;

    int m_selected = -1;
    bool m_readyShown = false;
    bool m_startShown = false;
    bool m_winAnimShown = false;
    std::vector<float> m_bonusTimers;
    bool m_virusDone = true;
    bool m_dirtDone = true;
    bool m_timeBombsDone = true;
    bool m_dirtDestroyed = false;
    std::vector<engine::RefPtr<SpecialBomb>> m_specialBombs;
    std::vector<engine::RefPtr<BeeInfos>> m_bees;

    // The level's own copies of its block codes and starting gem codes.
    std::array<int, BOARD_CELLS> m_levelBlocks{};
    std::array<int, BOARD_CELLS> m_levelGems{};

    int m_maxGoldCount = 0;
    int m_maxGemTimeCount = 0;
    int m_maxGemEggCount = 0;
    int m_maxGemTimebombCount = 0;
    int m_maxColorCount = 0;
    int m_star1Score = 0;
    int m_star2Score = 0;
    int m_star3Score = 0;
    // Full length of the score bar: star3Score * 1.04, truncated.
    int m_barMax = 0;
    int m_score = 0;
    float m_scoreMultiplier = 1.0f;
    int m_combo = 0;
    GAME_STATE m_state = STATE_PLAYING;
    int m_selectedTool = -1;
    int m_guideIndex = -1;
    int m_guideCell = -1;
    int m_guideTarget = -1;
    bool m_guideActive = false;

    // Dealing lists: pieces cleared and made anew when the board is dealt (first deal and
    // shuffles). The round loop does nothing else while either is non-empty.
    std::vector<engine::RefPtr<DelayGemClear>> m_delayGemClears;
    std::vector<engine::RefPtr<DelayGemCreate>> m_delayGemCreates;

    // Planner data. Plan per cell: -1 left alone, 0 to be planned, > 0 the planned code.
    std::array<int, BOARD_CELLS> m_plan{};

    // -- [SECTION] planner, matches, swaps, falling
    // Declared and implemented by the board-rules files GameLogicPlanner.cpp,
    // GameLogicMatch.cpp, GameLogicSwap.cpp and GameLogicFall.cpp. Add declarations below.
    // Virtual operations (Combo, RefreshGems, showScore) are declared only together with
    // their definitions, since the vtable needs them.

    // ---- planner and shuffle (GameLogicPlanner.cpp). The planning steps themselves are
    // BoardPlanner's (checkdata, getmaxColor, checkSgem, SearchAddgems, addgem, ...).

    // Plans the whole board; with `keepMoves` false a move is planted. True when the planned
    // board offers at least one move.
    bool updata(bool keepMoves);
    // One planning attempt with planting shape 0..3.
    bool updateData(int shape, bool keepMoves);
    // Some single swap of two neighbouring pieces makes a line on the planned board.
    bool hasMatchColor();
    // Line test on 90 gem codes: the piece at `index` would stand in a line of three of its
    // colour, on cells that allow matching.
    bool matchColors(int index, const int* values);
    // What the planner reads of the board now: codes, cell kinds, which swaps can be made.
    PlanBoard getPlanBoard() const;
    // Runs the dealing lists: clears, then creations, each at the end of its delay.
    void updateScaleInAndOutGems(float dt);

    // ---- matches (GameLogicMatch.cpp)

    // The landing check of every frame: each piece that has come to rest is searched from.
    void updateMatchColor();
    // Search from `index`: destroys the lines found (or, with `hint`, only marks them with the
    // hint jumps) and creates the special gems of their shapes. True when something matched.
    bool matchColors(int index, bool hint);
    // The same search on the colours the match finder holds, its lists empty.
    bool searchFrom(int index, bool hint);
    // The colour of the piece on `cell` when it may take part in a match now (its cell allows
    // matching; it is not empty, moving, a bee's target or colourless), else 0; and the 90.
    int matchableColour(int cell) const;
    MatchRules::CellCodes matchableColours() const;
    // One step of the flood of the present search.
    void matchColor(int cell);
    // The piece on `to` may join a run of the piece on `from`.
    bool IsMatchColor(int from, int to) const;
    // The cell has been examined by the present search.
    bool isMatchIgnorePos(int cell) const;
    void AddMatchClearPos(const std::vector<int>& cells);
    // The neighbours below, above, left and right (-1 where there is none), in random order.
    std::array<int, 4> getSidesPosS(int cell);
    // The first neighbour, in random order, that can take a piece and holds none; -1 if none.
    int getEmptyPosRound(int cell);

    // ---- swaps (GameLogicSwap.cpp). Points are in the game scene's coordinates.

    bool mTouchBegan(const engine::Vec2& point);
    void mTouchMoved(const engine::Vec2& point);
    void mTouchEnded(const engine::Vec2& point);
    // The cell under a point, -1 when off the board.
    int getCellAtPoint(const engine::Vec2& point) const;
    void selectGem(int cell);
    void unSelectGem();
    // Tries the exchange of the pieces on two neighbouring cells (a = the selected one).
    void exChangeGems(int a, int b);
    // A piece may pass from `from` to the neighbouring cell `to`.
    bool canGemMoveToBlock(int from, int to) const;
    // Neither cell is empty and each piece may pass into the other's cell.
    bool piecesCanPass(int a, int b) const;
    // The pieces on `a` and `b`, exchanged, would make a line.
    bool exchangeMakesLine(int a, int b);
    // The exchange of the pieces on `a` and `b` would be taken as a move (a colour bomb, a
    // special pair or a line); changes nothing.
    bool exchangeWouldBeTaken(int a, int b);
    // A special pair fired, or the exchanged pieces would make a line.
    bool checkExchange(int a, int b);
    bool checkExchangeSpecialGem(int a, int b);
    bool checkExchangeMagicGem(int a, int b);
    // Hint jumps: some piece runs them (the board is ready for input); stop them all.
    bool hasHelpAnim() const;
    void clearAllHelpAnim();

    // ---- falling, doors, spawners, delayed creations (GameLogicFall.cpp)

    // The falling scan of one frame: every cell once, rows from the bottom, all rows in one
    // direction drawn at random.
    void updateGemsMove();
    // Lets the piece on `cell` take one step if it can.
    void checkGemMove(int cell);
    int getDoorOutPosByID(int id) const;
    void updateBlockGun();
    int getCreateGemColor(int cell) const;
    void checkGoldAsMoveFromGun(int cell);
    void updateCreateGems(float dt);

    // ---- hits, accounts and state changes the rules above rely on (GameLogicBomb.cpp,
    // GameLogicAccounts.cpp)

    // Hits a cell: `delay` -1 destroys its piece now, >= 0 gives it a pending detonation.
    void Bomb(int cell, float delay, bool skipSplash);
    // Counts a match of the present move; from the second on it pays a bonus.
    virtual void Combo();
    // Shuffle: plans with a planted move and deals the board anew, or loses the level.
    virtual void RefreshGems();
    // Points for a destroyed piece of `type`.
    virtual void showScore(GEM_TYPE type, GEM_COLOR colour, int cell);
    void Score_Add(int points);
    void Win_Condition_Add(int slot, int amount);
    void Lose_Condition_Add(LOSE_CONDITION kind, float amount);
    bool Lose_Condition_Finished() const;
    // A move has been made.
    void NextRound();
    void game_win();
    void game_lose();

    BoardPlanner m_planner{m_plan};
    MatchRules::MatchFinder m_matchFinder;
    // GemObject::helpAnimsShown() when clearAllHelpAnim last stopped every hint: while it
    // stands, no piece runs one (hasHelpAnim answers without a look at the sprites).
    std::uint64_t m_helpAnimsAtClear = ~std::uint64_t{0};

    // -- [END SECTION] planner, matches, swaps, falling

    // -- [SECTION] round loop, end sequences, goals, tools, hints and the guide
    // (GameLogicLoop.cpp, GameLogicEnd.cpp, GameLogicGoals.cpp, GameLogicTools.cpp,
    // GameLogicHints.cpp)

    // Set-up of a level in play: initStage, then the HUD's call-backs, its top panel, its tool
    // buttons and its opening slide. False when the HUD could not be made.
    bool init();
    // One frame of the level.
    void GameUpdate(float dt);
    // The board is idle: no window, no delayed creation, and no piece moving, busy, about to
    // go off, targeted by a bee or jumping, and no cell holding.
    bool isInCustomTime() const;
    // The goal reminder once the board first rests; the ready count-down of a timed level.
    void updateGameStart();
    // The end sequences of a won and of a lost level.
    void updateGameOver();
    // Answers of the continue offer.
    void onGameEndContiue();
    void onGameEndLose();
    // The pause button and the back key: opens the pause window when nothing is under way.
    void ShowGamePause();
    void GameWin(int score);
    void showLoseResult();
    void showGameEndBuy();
    void showGameWinAnim();

    // -- goals, limits and the bonus (GameLogicGoals.cpp)
    // Starts the move bonus after a win; false when there is nothing to turn into bonus gems.
    bool CostAllStep();
    void updateDelayCostStep(float dt);
    // The clock of a timed level and the HUD's counters.
    void updateConditions(float dt);

    // -- tools in play (GameLogicTools.cpp); tools are numbered as their buttons' tags.
    void OnControllerButtonClicked(int tool);
    void toolCancelClick();
    void UseTool(int tool, int cell);
    bool BombTool(int cell);
    bool MagicTool(int cell);

    // -- hints and the tutorial guide (GameLogicHints.cpp)
    void updateHelp();
    void updateGuide();
    void nextGuide();
    void skipGuide();
    // The tip of the tutorial step was answered with its button: the step closes.
    void answerGuideTip();

    // Bounds of a board that would keep the level from ending (docs/board.md): seconds the board
    // has been busy without a window open, and shuffles since the last move.
    static constexpr float kMaxBusySeconds = 90.0f;
    static constexpr int kMaxShufflesPerMove = 5;
    float m_busySeconds = 0;
    int m_shufflesThisMove = 0;
    // Ends a level whose board did not settle in time through the loss.
    void checkBusyBound(float dt);
    // The level ended with the win window.
    bool m_levelWon = false;
    // The continue offer is open and not yet answered.
    bool m_endOfferOpen = false;
    // Frames stepped since the level was set up; replays stamp their inputs with it.
    int m_frame = 0;
    // Inputs of this level are written here while it is played, when set (not owned).
    ReplayRecorder* m_recorder = nullptr;
    // Records this play from now on into a recorder of its own: the level, `seed` (what the
    // shared generator was seeded with before the level was set up), the tools held and the
    // boosts chosen.
    void recordPlay(std::uint32_t seed);
    // The play recorded so far, its frames the frames stepped; null when not recording.
    const Replay* recordedPlay();
    std::unique_ptr<ReplayRecorder> m_ownRecorder;

    // -- [END SECTION] round loop

    // -- [SECTION] blasts, obstacles and creatures
    // GameLogicBlast.cpp, GameLogicBlastPatterns.cpp, GameLogicObstacles.cpp,
    // GameLogicCreatures.cpp. Each update runs once per frame at its place in the round loop.

    // Queues a blast; every piece forwards its blasts here.
    void DoSpecialBomb(SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int cell, float delay);
    // Fires a blast now: gives the cells of its pattern a pending detonation (or, for the
    // colour-bomb combinations, queues the special gems they turn into).
    void DoSpecialBomb(SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int cell);
    // Counts the queued blasts down and fires each one that comes due.
    void updateSpecialBombs(float dt);
    // Counts the pending detonations down and destroys each resting piece that reaches 0.
    void updatePreBomb(float dt);
    // Every line, area and colour-bomb gem gets a pending detonation of 0 s; true when there
    // was one.
    bool ClearAllSpecialBomb();

    // Tops and floors whose last layer went: counted, then removed (a nest grows back).
    void updateDestroyedBlock();
    // Up to three plain gems drawn at random become blockers (a nest's last layer went).
    void doBlockEggEffect();
    // Once per move, on an idle board: one plain gem next to dirt turns to dirt.
    void updateDirtys();
    // Once per move, on an idle board: every virus moves onto a neighbouring piece without a
    // top.
    void updateVirus();
    // Once per move, on an idle board: every time bomb loses a move; one at 0 loses the level.
    void updateTimeBombs();
    // What a destroyed egg of `colour` on `cell` leaves there.
    void hatchEgg(int cell, GEM_COLOR colour);
    // A destroyed bee gem of `colour` sends its bees, released by the next `updateBees`.
    void queueBees(GEM_COLOR colour);
    // Releases every queued swarm of bees.
    void updateBees();
    // `count` bees at plain gems / at pieces of `colour`, drawn at random.
    void DoBee(int count);
    void DoBee(GEM_COLOR colour, int count);
    // Collects every gold piece resting on a magnet cell.
    void updateMagnet();
    void GoldOut(int cell);

    static constexpr int kNestBlockers = 3;
    static constexpr int kBeesPerBeeGem = 3;

    // Seconds for which blasts have kept pieces waiting without a pause (see boundChain).
    float m_chainSeconds = 0;

    // -- [END SECTION] blasts, obstacles and creatures

private:
    // Cuts a chain that has kept pieces waiting too long: the queue and every pending
    // detonation are dropped and the level is lost.
    void boundChain(bool waiting, float dt);
    // Bees at pieces of `colour` (any type), or at plain gems for GEM_COLOR_NONE.
    void releaseBees(GEM_COLOR colour, int count);
    // The HUD flies a colour-bomb spark between two cells; its flight time (0 without a HUD).
    float sparkFlight(int from, int to);
    // Up to `count` of the candidates, drawn at random without repetition.
    static std::vector<int> drawCells(std::vector<int> candidates, int count);
};
