// The round loop: set-up of a level in play, the steps of one frame in their fixed order, the
// idle test many steps wait for, the goal reminder and count-down, and the pause request.

#include "Classes/TQWindowsManager.h"
#include "engine/base/Log.h"
#include "game/board/BoardCheck.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"

bool GameLogic::init() {
    // 1-2. The HUD, the level and the board.
    if (!initStage()) {
        return false;
    }
    // 3. A new level starts without a combo.
    m_combo = 0;
    // 4. Call-backs first: the buttons built below copy them.
    m_ui->setToolBtnsClickFunc([this](int tool) { OnControllerButtonClicked(tool); });
    m_ui->setGamePauseFunc([this] { ShowGamePause(); });
    m_ui->setToolCancelFunc([this] { toolCancelClick(); });
    // 5. The score bar and the star marks along its 335 units.
    const float bar = m_barMax > 0 ? static_cast<float>(m_barMax) : 1.0f;
    const int percent = m_barMax > 0 ? m_score * 100 / m_barMax : 0;
    m_ui->initUI(percent, static_cast<float>(m_star1Score) * 335 / bar,
                 static_cast<float>(m_star2Score) * 335 / bar,
                 static_cast<float>(m_star3Score) * 335 / bar);
    // 6. Tool buttons and the opening slide.
    m_ui->initToolBtns();
    m_ui->gameBeginAction();
    // 7. The guide's skip button.
    m_ui->setSkipGuideFunc([this] { skipGuide(); });
    return true;
}

void GameLogic::GameUpdate(float dt) {
    ++m_frame;
    GameBase* base = GameBase::getInstance();
    BoardCheck::expectSound(*base); // as the last frame left it (debug and sanitizer builds)

    // 1. Dealing lists: nothing else moves while the board appears or is shuffled.
    updateScaleInAndOutGems(dt);
    if (!m_delayGemClears.empty() || !m_delayGemCreates.empty()) {
        return;
    }
    // 2. The HUD's opening slide.
    if (m_ui && m_ui->isBeginOrEndAction()) {
        return;
    }
    // 3-4.
    updateGameStart();
    updateDelayCostStep(dt);
    // 5-7. Cells, spawners, pieces (each update touches only its own cell or piece, and does
    // nothing where no flag or timer runs).
    for (board::CellBits cells = base->masks().cellsToUpdate(); cells != 0; cells &= cells - 1) {
        base->block(board::nextCell(cells, 0))->update(dt);
    }
    updateBlockGun();
    for (board::CellBits cells = base->masks().piecesToUpdate(); cells != 0; cells &= cells - 1) {
        base->gem(board::nextCell(cells, 0))->update(dt);
    }
    // 8-16.
    updateMagnet();
    updateGemsMove();
    updateMatchColor();
    updateSpecialBombs(dt);
    updateCreateGems(dt);
    updateDestroyedBlock();
    updateBees();
    updatePreBomb(dt);
    updateGuide();
    // 17-23.
    updateGameOver();
    updateTimeBombs();
    updateDirtys();
    updateVirus();
    updateHelp();
    updateConditions(dt);
    if (m_ui) {
        m_ui->refreshTools();
    }
    checkBusyBound(dt);
}

void GameLogic::checkBusyBound(float dt) {
    if (m_state == STATE_ENDED || TQWindowsManager::getInstance()->hasWindowsShowed() ||
        isInCustomTime()) {
        m_busySeconds = 0;
        return;
    }
    m_busySeconds += dt;
    if (m_busySeconds > kMaxBusySeconds) {
        engine::log("[GameLogic] the board did not settle; the level is lost");
        showLoseResult();
    }
}

bool GameLogic::isInCustomTime() const {
    const GameBase* base = GameBase::getInstance();
    if (TQWindowsManager::getInstance()->hasWindowsShowed() || !base->m_delayGemCreates.empty()) {
        return false;
    }
    // A piece moving, busy, about to go off or targeted by a bee, a cell holding, or a sliding
    // top (a virus on its way: it holds the landing checks back).
    if (base->masks().restless() != 0) {
        return false;
    }
    // Win jumps exist only once they have been started; looking them up costs an action search.
    if (m_winAnimShown) {
        for (const auto& gem : base->m_gems) {
            if (gem->hasGameWinAnim()) {
                return false;
            }
        }
    }
    return true;
}

void GameLogic::updateGameStart() {
    if (m_state == STATE_PLAYING && !m_startShown && isInCustomTime()) {
        if (m_ui) {
            m_ui->showGameStart();
        }
        m_startShown = true;
    }
    // The reminder is a window: the board counts as idle again once it has closed.
    if (!m_readyShown && isInCustomTime()) {
        if (m_ui && GameBase::getInstance()->m_loseLimit[LOSE_TIME] > 0) {
            m_ui->showGameReady(READY_COUNTDOWN);
        }
        m_readyShown = true;
    }
}

void GameLogic::ShowGamePause() {
    if (!isInCustomTime() || !m_delayGemClears.empty() || !m_delayGemCreates.empty()) {
        return;
    }
    if (m_ui && !m_ui->isToolMaskShown()) {
        m_ui->ShowGamePause();
    }
}

void GameLogic::recordPlay(std::uint32_t seed) {
    const DataManager* data = DataManager::getInstance();
    Replay start;
    start.level = data->getCurrentStage();
    start.seed = seed;
    for (int tool = 0; tool < Replay::kToolCount; ++tool) {
        start.tools[static_cast<std::size_t>(tool)] = data->getToolHoldCount(tool);
    }
    start.boosts = data->coinToolSelected;
    m_ownRecorder = std::make_unique<ReplayRecorder>(start);
    m_recorder = m_ownRecorder.get();
}

const Replay* GameLogic::recordedPlay() {
    if (!m_ownRecorder) {
        return nullptr;
    }
    m_ownRecorder->replay().frames = m_frame;
    return &m_ownRecorder->replay();
}
