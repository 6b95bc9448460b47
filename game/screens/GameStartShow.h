#pragma once

#include "Classes/TQWindow.h"
#include "engine/base/RefPtr.h"
#include "game/screens/GameHelpMaskTips.h"

#include <array>
#include <functional>

class Leaderboard;

namespace engine::ui {
class Button;
}

// The level start window: level number, stars already earned, moves or time, the
// leaderboard, three boosters bought with coins for this play, and the play button that
// spends one energy and starts the level. Coins for the boosters are spent only when the
// level really starts.
class GameStartShow : public TQWindow {
public:
    static constexpr int BOOSTER_COUNT = 3;
    // Coin price and unlock stage of each tool.
    static constexpr std::array<int, 6> TOOL_PRICES = {600, 600, 1000, 800, 1800, 1000};
    static constexpr std::array<int, 6> TOOL_UNLOCK_STAGES = {16, 3, 7, 9, 11, 12};
    // The tool at each booster position: more moves, more time, score boost.
    static constexpr std::array<int, BOOSTER_COUNT> BOOSTER_TOOLS = {1, 0, 5};
    // A selected booster button carries this tag offset.
    static constexpr int SELECTED_TAG = 100;
    static constexpr int HELP_TIP_FIRST = 44;

    // Null when the layout is missing.
    static GameStartShow* create();
    ~GameStartShow() override;
    bool init() override;
    void startAnim() override;
    void endAnim() override;
    virtual void close() {}

    static bool isBoosterLocked(int position, int stage);
    int getSelectedCost() const { return m_selectedCost; }
    engine::ui::Button* getToolButton(int position) const { return m_toolButtons[position]; }
    Leaderboard* getLeaderboard() const { return m_leaderboard; }
    bool isHelpMaskShown() const { return m_helpMaskNode != nullptr; }

    void onToolClicked(int position);
    void onStartClicked();
    void onCloseClicked();
    void showHelpMask(int position);
    void closeHelpMask();

    std::function<void()> m_startCallback;
    std::function<void()> m_closeCallback;

private:
    GameStartShow() = default;
    bool buildBooster(engine::Node* panel, int position, int stage);
    void startLevel();

    int m_selectedCost = 0;
    std::array<engine::ui::Button*, BOOSTER_COUNT> m_toolButtons{};
    Leaderboard* m_leaderboard = nullptr;
    engine::Node* m_helpMaskNode = nullptr;
    engine::RefPtr<GameHelpMaskTips> m_helpTipWindow;
    // Set once play was pressed with energy spent: a second tap starts nothing more.
    bool m_starting = false;
};
