#pragma once

// The rules engine of one level in play. The game scene creates it and steps it every frame;
// everything on the board happens inside that step, driven by float timers and flags.
//
// [SECTION] index
//   state of the level ....... fields shared by every rule
//   stage set-up ............. level record -> limits, boosts, cells, origin, first deal
//   blasts ................... the queue the pieces forward their blasts to
//   planner, matches, swaps, falling ... declarations of the board rules (their own files)

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/board/GameEnums.h"
#include "game/board/GameRecords.h"

#include <array>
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

    // -- [SECTION] blasts (GameLogic.cpp)

    // Queues a blast; every piece forwards its blasts here.
    void DoSpecialBomb(SPECIAL_BOMB_TYPE type, GEM_COLOR colour, int cell, float delay);

    // -- [SECTION] state of the level. Read and written by the rules of every Part, the HUD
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

    // Plans the whole board; with `keepMoves` false a move is planted. True when the planned
    // board offers at least one move.
    bool updata(bool keepMoves);
    // Some single swap of two neighbouring pieces makes a line on the planned board.
    bool hasMatchColor();

    // -- [END SECTION] planner, matches, swaps, falling
};
