#pragma once

// The HUD of a level: the layered board node the cells and pieces draw into, the top panel,
// the tool bar, the combo display, the score pop-ups and the tool mask. The rules engine
// creates it and drives it.

#include "Classes/TQWindow.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/board/GameEnums.h"
#include "game/board/StageInfo.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class ClippingNode;
class DrawNode;
class LabelAtlas;
class Sprite;
class SpriteBatchNode;
namespace ui {
class Button;
class LoadingBar;
class Text;
} // namespace ui
} // namespace engine
class GameHelpMaskTips;
class HELP_INFO;

class GameUI : public engine::Layer {
public:
    // A ready, auto-released HUD with its layer tree and combo display; null when the layer
    // failed to initialise.
    static GameUI* create();
    bool init() override;

    // Adds the level's background picture.
    void drawNormalBackground();

    // -- the layer tree (local z-order in the parent in brackets)
    engine::Node* getBoardNode() const { return m_boardNode; }
    // The four cell layers, lowest first: board node z 2, 3, 5 and 7.
    engine::Node* getBoardLayer(int index) const { return m_boardLayers[index]; }
    // The pieces: board node z 4.
    engine::Node* getGemLayer() const { return m_gemLayer; }
    engine::Node* getHudLayer() const { return m_hudLayer; }
    engine::Node* getEffectLayer() const { return m_effectLayer; }
    engine::Node* getCrossLayer() const { return m_crossLayer; }
    engine::Node* getComboLayer() const { return m_comboLayer; }
    engine::SpriteBatchNode* getBombEffectBatch() const { return m_bombEffectBatch; }
    engine::ClippingNode* getToolMaskClip() const { return m_toolMaskClip; }
    engine::Node* getBackground() const { return m_background; }

    bool isLevelOver() const { return m_levelOver; }

    // -- [SECTION] what the rules engine asks of the HUD (GameUIRules.cpp). The windows a
    // level opens are handed to their window classes; until a class exists its entry writes
    // one log line "[GameUI] open <window>" and the answer comes from the caller.

    using Callback = std::function<void()>;
    void setToolBtnsClickFunc(std::function<void(int tool)> callback);
    void setGamePauseFunc(Callback callback);
    void setToolCancelFunc(Callback callback);
    void setSkipGuideFunc(Callback callback);

    // The score in percent of the bar and the three star marks along its 335 units.
    void initUI(int scorePercent, float star1X, float star2X, float star3X);
    void initToolBtns();
    void refreshTools();
    // The opening slide: the board node comes in from the left (action tag 67).
    void gameBeginAction();
    // True while the opening slide runs.
    bool isBeginOrEndAction() const;
    // Marks the level over.
    void gameEndAction() { m_levelOver = true; }

    // Per-frame counters written by the rules engine: the counter text, the score, the bar in
    // percent and the stars lit (a star once lit stays lit).
    void refreshConditions(const std::string& counterText, int score, int barPercent,
                           int starsReached);
    const std::string& getCounterText() const { return m_counterText; }
    int getScoreShown() const { return m_scoreShown; }
    int getBarPercent() const { return m_barPercent; }
    int getStarsLit() const { return m_starsLit; }
    float getStarMark(int k) const { return m_starMarks[k]; }
    // The top panel's nodes (GameUITopPanel.cpp); null before initUI or when the layout lacks
    // them. A goal slot without a panel has no text and no icon.
    engine::Node* getTopPanel() const { return m_topPanel; }
    engine::ui::Text* getMovesText() const { return m_movesText; }
    engine::ui::Text* getScoreText() const { return m_scoreText; }
    engine::ui::LoadingBar* getScoreBar() const { return m_scoreBar; }
    engine::Node* getStarSprite(int k) const { return m_starSprites[k]; }
    engine::ui::Text* getGoalText(int slot) const { return m_goalTexts[slot]; }
    // The tool buttons' container: children "BTN_TOOL_BG_0<tool>" for tools 2, 3 and 4.
    engine::Node* getToolBar() const { return m_toolBar; }
    engine::Sprite* getGoalIcon(int slot) const { return m_goalIcons[slot]; }

    // Score pop-up at a cell (nothing for 0 points or cell -1).
    virtual void showScore(int points, int cell);
    virtual void showWinConditionAnim(int slot);
    // Shows a combo: the number of the combo and its bonus points.
    void setComboNum(const char* comboText, const char* bonusText);
    const std::string& getComboText() const { return m_comboText; }
    const std::string& getComboBonusText() const { return m_comboBonusText; }

    // The darkening mask while a tool waits for its target; only tools 2, 3 and 4 have one.
    void showToolMask(int tool);
    void clearToolMask();
    bool isToolMaskShown() const { return m_toolMask != nullptr; }

    // Windows (game/screens/GameUIWindows.cpp). Each opening also logs the fixed line
    // "[GameUI] open <window>".
    void showGameStart();
    void showGameReady(GAMEMODE_TYPE mode);
    void ShowGamePause();
    void showNormalTips(int tip);
    void ShowToolBuy(int tool);
    void showGameEndBuy(Callback onGiveUp, Callback onContinue);
    void showGameWin(int score);
    void showGameLose(int score);

    // Board effects the rules wait for or read.
    void showHammerAnim(int cell);
    void showMagicAnim(int cell);
    void showXAnim(int cell);
    void bonusTimeEffect();
    // Draws min(count, movesLeft) of the cells at random and queues each to become a line gem
    // that goes off; the flights leave 0.25 s apart from 1.3 s on. `cells` is reordered.
    void showCostStepFlyNode(int* cells, int count, int movesLeft);
    // Flies `node` from `from` to `to`; the arrival time, delay included (0 when from is to).
    float FlyNodeTo(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                    float speed, bool removeAtEnd, float delay);
    // The tutorial overlay of a step; the cell the step's piece must move to, 0 for none.
    int createGuide(const HELP_INFO* step, Callback onTipOk);
    void fadeInMask();
    void closeGuide();
    bool isGuideShown() const { return m_guideShown; }
    // The overlay of the step shown (null when none) and its bright spot (empty for none).
    engine::Node* getGuideNode() const { return m_guideNode; }
    const engine::Rect& getGuideHighlight() const { return m_guideHighlight; }
    // The highlight picture of the overlay showing, or null.
    engine::Node* getGuideMaskImage() const { return m_guideMaskImage; }
    // The last tutorial tip window opened, or null.
    TQWindow* getTipWindow() const { return m_tipWindow.get(); }

    // -- [END SECTION] rules entries

    // -- blasts drawn over the board (GameUIBlasts.cpp)
    // The line or area animation of a blast of type 0..3 on `cell`; other types draw nothing.
    // The third argument is not used.
    void doSpeicalBombAnim(SPECIAL_BOMB_TYPE type, int cell, int unused);
    // Flies a colour-bomb spark from one cell's centre to another's; its flight time in
    // seconds (0.12 s per 100 design units, at most 0.5 s).
    float magicFlyAnim(int fromCell, int toCell);

    // -- leaving the level (game/screens/GameUIWindows.cpp)
    // What replaces the running scene: a new play of the current stage, and the world map.
    // Until the game scene and the world map are installed each only logs a line.
    void setSceneExits(Callback playAgain, Callback home);
    // The start window of the current stage; its start plays again. Closing it after the level
    // is over goes home, else back to the level in progress.
    void retry();
    // The start window of the next stage (home from the last one).
    void NextStage();
    // Drops every window and plays the current stage again.
    void reOpenGame();
    // Closes every window and goes to the world map.
    void returnHome();

protected:
    GameUI() = default;

    // -- top panel (GameUITopPanel.cpp)
    // Loads "GameUp.csb" into the HUD layer and fills it for the current stage.
    void buildTopPanel();
    void buildGoalPanels(engine::Node* panel);
    // Writes the counters last handed in by the rules engine into the panel's nodes.
    void showConditions();

    // The mask's stencil of playable cells, the tool's title and its cancel button
    // "ToolCancelButton" (GameUIToolMask.cpp).
    void decorateToolMask(int tool);

    // -- tutorial overlay (GameUIGuide.cpp)
    // The dark panels around the step's spot, the arrow and the "SkipButton".
    void buildGuideOverlay(const HELP_INFO* step);
    // Where a step's highlight image sits, by its mask kind.
    engine::Vec2 guideSpot(const HELP_INFO* step) const;
    // Moves the step's tip window off the highlight and the cells of the step's move.
    void keepTipClearOfGuide(GameHelpMaskTips* tip, const HELP_INFO* step) const;
    // Skip button gone at once, panels and image fade out, the overlay removes itself.
    void removeGuideOverlay();

    // -- small animations (GameUIEffects.cpp)
    // A sparkle from the cell to the score text.
    void showScoreEffect(int cell);
    // The combo number and label bounce and fade; the bonus rises from its start.
    void animateCombo();

    // -- tool bar (GameUIToolBar.cpp)
    // The tools with a button, by unlock stage.
    static std::array<int, 3> toolBarOrder();
    // Below its unlock stage and never offered yet.
    static bool isToolLocked(int tool);
    // Tag, icon, click handler, then the state below.
    void fillToolButton(engine::Node* node, int tool);
    // The parts of a tool button the bar switches every frame, found once when it is filled
    // (they stay children of the button as long as the bar lives).
    struct ToolButtonParts {
        engine::Node* selected = nullptr;
        engine::Node* cover = nullptr;
        engine::Node* lock = nullptr;
        engine::Node* unlockText = nullptr;
        engine::Node* countBackground = nullptr;
        engine::ui::Text* count = nullptr;
        engine::ui::Button* button = nullptr;
    };
    // Lock, cover and count of a button as the inventory stands.
    void applyToolState(int tool);
    // The first offer of a tool: the lock and cover go, the count grows in.
    void toolOpenAnim(engine::Node* node, float delay);

    // Members are owned by the tree; null until `init` makes them or when their art is
    // missing (the batch, the combo label and the two text atlases).
    engine::Node* m_background = nullptr;
    engine::Node* m_boardNode = nullptr;
    std::array<engine::Layer*, 4> m_boardLayers{};
    engine::Layer* m_gemLayer = nullptr;
    engine::Layer* m_hudLayer = nullptr;
    engine::SpriteBatchNode* m_bombEffectBatch = nullptr;
    engine::ClippingNode* m_toolMaskClip = nullptr;
    engine::Layer* m_effectLayer = nullptr;
    engine::Layer* m_crossLayer = nullptr;
    engine::Layer* m_comboLayer = nullptr;
    engine::Sprite* m_comboLabel = nullptr;
    engine::LabelAtlas* m_comboNumber = nullptr;
    engine::LabelAtlas* m_comboBonus = nullptr;

    bool m_levelOver = false;
    int m_guideMaskOpacity = 178;

    // -- rules entries
    std::function<void(int)> m_toolButtonsCallback;
    Callback m_pauseCallback;
    Callback m_toolCancelCallback;
    Callback m_skipGuideCallback;
    engine::RefPtr<TQWindow> m_tipWindow;
    engine::Layer* m_toolMask = nullptr;
    std::array<float, 3> m_starMarks{};
    std::string m_counterText;
    int m_scoreShown = 0;
    int m_barPercent = 0;
    int m_starsLit = 0;
    std::string m_comboText;
    std::string m_comboBonusText;
    bool m_guideShown = false;

    // -- top panel
    engine::Node* m_topPanel = nullptr;
    engine::ui::Text* m_movesText = nullptr;
    engine::Node* m_movesBackground = nullptr;
    engine::ui::Text* m_scoreText = nullptr;
    engine::ui::LoadingBar* m_scoreBar = nullptr;
    std::array<engine::Node*, 3> m_starSprites{};
    std::array<engine::ui::Text*, 12> m_goalTexts{};
    std::array<engine::Sprite*, 12> m_goalIcons{};
    std::array<engine::Node*, 12> m_goalPanels{};

    // -- tutorial overlay
    engine::Node* m_guideNode = nullptr;
    engine::Node* m_guideMaskImage = nullptr;
    std::array<engine::Node*, 4> m_guidePanels{};
    engine::Rect m_guideHighlight;

    // -- tool bar
    engine::Node* m_toolBar = nullptr;
    std::array<engine::Node*, 6> m_toolPanels{};
    std::array<ToolButtonParts, 6> m_toolParts{};
    std::array<bool, 6> m_unlocking{};

    // -- leaving the level
    Callback m_playAgainExit;
    Callback m_homeExit;
};
