// Tools in play: a press takes one from the inventory and either acts at once or waits for a
// target cell; a waiting tool is given back when cancelled.

#include "Classes/NativeBridge/TQAnalytics.h"
#include "engine/base/Random.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/Replay.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"

#include <cstdio>

namespace {

constexpr int kToolTime = 0;
constexpr int kToolMoves = 1;
constexpr int kToolHammer = 2;
constexpr int kToolShuffle = 3;
constexpr int kToolWand = 4;
constexpr int kToolScore = 5;

bool waitsForCell(int tool) {
    return tool == kToolHammer || tool == kToolWand;
}

void logToolUse(int tool) {
    char level[32];
    char id[32];
    std::snprintf(level, sizeof level, "Level_%d", DataManager::getInstance()->getCurrentStage());
    std::snprintf(id, sizeof id, "ToolId_%d", tool);
    TQAnalytics::getInstance()->logEvent("GemToolUse", level, id);
    TQAnalytics::getInstance()->logEvent("GemToolUse", "Levels", id);
}

} // namespace

void GameLogic::OnControllerButtonClicked(int tool) {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::Tool, tool});
    }
    // 1. Only on a board ready for input (or with a guide step showing), one tool at a time.
    if ((!hasHelpAnim() && !m_guideActive) || m_selectedTool >= 0) {
        return;
    }
    DataManager* data = DataManager::getInstance();
    ToolInfo* info = data->getToolInfo(tool);
    if (!info) {
        return;
    }
    // 3. None held: the purchase window.
    if (info->getHoldCount() < 1) {
        if (m_ui) {
            m_ui->ShowToolBuy(tool);
        }
        return;
    }
    // 4. Spend it and save.
    info->addHoldCount(-1);
    data->saveToolInfos();

    // 5. Apply it.
    GameBase* base = GameBase::getInstance();
    switch (tool) {
    case kToolTime:
        if (base->m_loseLimit[LOSE_TIME] > 0) {
            base->m_loseLeft[LOSE_TIME] += 20;
        }
        break;
    case kToolMoves:
        if (base->m_loseLimit[LOSE_STEP] > 0) {
            base->m_loseLeft[LOSE_STEP] += 5;
        }
        break;
    case kToolShuffle:
        RefreshGems();
        break;
    case kToolScore:
        m_scoreMultiplier += 0.05f;
        if (m_ui) {
            m_ui->showNormalTips(2);
        }
        break;
    default:
        m_selectedTool = tool;
        if (m_ui) {
            m_ui->showToolMask(tool);
        }
        break;
    }
    // 6. Tools that acted are counted now, waiting ones when they hit.
    if (!waitsForCell(tool)) {
        logToolUse(tool);
    }
    // 7. Buttons and the guide.
    if (m_ui) {
        m_ui->refreshTools();
        if (m_guideActive) {
            m_ui->closeGuide();
        }
    }
    m_guideActive = false;
}

void GameLogic::toolCancelClick() {
    if (m_recorder) {
        m_recorder->add(m_frame, ReplayEvent{ReplayEventKind::Cancel, 0});
    }
    DataManager* data = DataManager::getInstance();
    ToolInfo* info = data->getToolInfo(m_selectedTool);
    if (!info) {
        return;
    }
    info->addHoldCount(1);
    data->saveToolInfos();
    m_selectedTool = -1;
    if (m_ui) {
        m_ui->clearToolMask();
    }
}

void GameLogic::UseTool(int tool, int cell) {
    if (!board::isCell(cell)) {
        return;
    }
    // 1. Holes and spawners are no target.
    const int bottom = GameBase::getInstance()->block(cell)->getBottomType();
    if (bottom == BOTTOM_NONE || board::isSpawnerBottom(bottom)) {
        return;
    }
    bool used = false;
    if (tool == kToolHammer) {
        used = BombTool(cell);
        if (used && m_ui) {
            m_ui->showHammerAnim(cell);
        }
    } else if (tool == kToolWand) {
        used = MagicTool(cell);
        if (used && m_ui) {
            m_ui->showMagicAnim(cell);
        }
    }
    // 4. A cell the tool cannot act on is crossed out; the tool keeps waiting.
    if (!used) {
        if (m_ui) {
            m_ui->showXAnim(cell);
        }
        return;
    }
    // 5.
    logToolUse(tool);
    m_selectedTool = -1;
    if (m_ui) {
        m_ui->clearToolMask();
    }
}

bool GameLogic::BombTool(int cell) {
    GameBase* base = GameBase::getInstance();
    const GemObject* gem = base->gem(cell);
    if (base->block(cell)->getTopType() == TOP_NONE &&
        (gem->isEmpty() || gem->getType() == GEM_GOLD)) {
        return false;
    }
    // A top takes the hit at once; a piece goes off after 0.2 s.
    Bomb(cell, 0.2f, false);
    clearAllHelpAnim();
    return true;
}

bool GameLogic::MagicTool(int cell) {
    GameBase* base = GameBase::getInstance();
    const GemObject* gem = base->gem(cell);
    if (gem->isEmpty() || gem->getType() != GEM_NORMAL) {
        return false;
    }
    // Drawn from the game's own generator, so that a replay makes the same gem.
    const bool row = engine::randomFloat(0.0f, 1.0f) >= 0.5f;
    const int code = board::makeGem(row ? GEM_LINE_ROW : GEM_LINE_COLUMN, gem->getColor());
    // The new gem stays on the board.
    base->m_delayGemCreates.push_back(engine::make_ref<DelayGemCreate>(cell, code, 0.4f, -2));
    clearAllHelpAnim();
    return true;
}
