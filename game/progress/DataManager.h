#pragma once

#include "Classes/TQDataManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/board/StageInfo.h"

#include <array>
#include <cstdint>
#include <vector>

// One tool of the inventory. The held count is kept in memory with a constant offset added;
// the accessors hide it, so callers and the saved data see the plain count. A count below 1
// means the player holds none.
class ToolInfo : public engine::Ref {
public:
    static constexpr std::int32_t kCountOffset = 7919;

    std::int32_t getHoldCount() const { return m_holdCount - kCountOffset; }
    // The loading and reward setter: stores the count and marks the entry changed only when
    // it differs.
    void setHoldCount(std::int32_t count);
    // Used and cancelled tools, bought tools: changes the count and marks the entry changed.
    void addHoldCount(std::int32_t delta);

    bool isNewShowed() const { return m_newShowed; }
    // Marks the tool presented (or not) and the entry changed.
    void setNewShowed(bool shown);

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

private:
    bool m_newShowed = false;
    bool m_changed = false;
    std::int32_t m_holdCount = 1 + kCountOffset;
};

// One tutorial step, copied from a row of the built-in tutorial-step table.
class HELP_INFO : public engine::Ref {
public:
    std::int32_t cell = 0;          // column + row * 9 of the piece to move
    std::int32_t moveDirection = 0; // 1 up, 2 down, 3 left, 4 right, 0 none
    std::int32_t maskKind = 0;
    std::int32_t maskCell = 0;    // mask column + mask row * 9
    std::int32_t tipId = 0;       // 999 or more: no tip window
    std::int32_t tipPicture = -1; // -1: none
    bool showOkButton = false;
    std::int32_t tipStyle = 0; // 0 or 1

    // The cell the step's piece must move to, or 0 when the step asks for no move.
    int targetCell() const {
        static constexpr int kOffsets[] = {0, -9, 9, -1, 1};
        if (cell < 1 || moveDirection < 1 || moveDirection > 4) {
            return 0;
        }
        return cell + kOffsets[moveDirection];
    }
};

// The game's saved data and the values several subsystems share while a level is played.
// `loadGameData` fills the owners of saved values (energy, coins and gems, level progress,
// audio switches, tools) and gives each a save call-back; every save ends with a flush.
// The saved keys are listed in docs/saved-data.md.
class DataManager : public TQDataManager {
public:
    static constexpr int kToolCount = 6;
    static constexpr int kLevelCount = 200;

    static DataManager* getInstance();

    // Reads all saved data into its owners and installs the save call-backs.
    void loadGameData();

    void savePowerAndCoin();
    void saveMusicAndEffects();
    // Writes the tools marked changed (clearing the mark), then flushes.
    void saveToolInfos();
    void saveStageInfos();

    // Tutorial steps. A level below 0 means the current stage.
    int getHelpCountByStage(int level);
    bool getIfHelpShowed(int step, int level);
    void setIfHelpShowed(int step, bool shown, int level);
    // A new auto-released step record, or null when the level has no such step.
    HELP_INFO* getHelpInfo(int step, int level);

    // Reward types: 0 coins, 1 one energy point, 2..7 tools 0..5; others do nothing.
    void getReward(int type, int amount);

    // The tool inventory, index = tool number 0..5.
    const std::vector<engine::RefPtr<ToolInfo>>& getToolInfos() const { return m_toolInfos; }
    // Null outside 0..5.
    ToolInfo* getToolInfo(int tool) const;
    // 0 outside 0..5.
    int getToolHoldCount(int tool) const;

    GAMEMODE getGameMode() const { return m_gameMode; }
    void setGameMode(GAMEMODE mode) { m_gameMode = mode; }

    // Reads level `level` of `mode` into the current stage record (the level file reader).
    bool loadGameMap(GAMEMODE mode, int level);
    StageInfo getCurrentStageInfo() const { return m_stageInfo; }
    int getCurrentStage() const { return m_stageInfo.stage; }
    // The record itself, for the level file reader.
    StageInfo& stageRecord() { return m_stageInfo; }

    // Back to the state right after construction (the shared level values, the tools, the
    // stage record). Saved data is untouched; the simulator starts every play from it.
    void reset();

    // Screen position of board cell 0, set when a level is laid out.
    engine::Vec2 boardOrigin;
    // The three coin-bought boosts chosen in the level start window.
    std::array<bool, 3> coinToolSelected{};

private:
    DataManager();

    std::int32_t readInteger(const char* key, std::int32_t def, std::int32_t low,
                             std::int32_t high);
    std::vector<std::int32_t> readLevelList(const char* key, std::int32_t low, std::int32_t high);

    std::vector<engine::RefPtr<ToolInfo>> m_toolInfos;
    GAMEMODE m_gameMode = GAMEMODE_LEVEL;
    StageInfo m_stageInfo;
};
