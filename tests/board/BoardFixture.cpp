/*
 * Puts a level into play for a test and gives it direct control over the board. A start method
 * fills the stage record, builds the rules engine on the running scene and stores it in m_logic,
 * with the board in m_base. The layout helpers, dealAll, frame, idle and settle all go through
 * these pointers, so a start method has to run before them. Tests then overwrite cells and pieces
 * by text, advance frame by frame and read the codes back.
 */
#include "tests/board/BoardFixture.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/BoardCheck.h"
#include "game/board/BoardCodes.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/LevelFile.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::string BoardFixture::levelFixtureRoot() {
    return (std::filesystem::path(M3_TEST_DATA_DIR) / "levels").string();
}

void BoardFixture::SetUp() {
    SceneFixture::SetUp();
    engine::Director::getInstance()->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    engine::FileUtils::getInstance()->setResourceRoot(levelFixtureRoot());
    // The fixed seed gives each test the same random sequence whatever ran before it.
    engine::seedRandom(1234);
}

// The rules engine was built on the scene, so it is released before the base class tears down.
// m_logic is still null if the test started no level. m_base is only a borrowed pointer, so it is
// cleared and not released.
void BoardFixture::TearDown() {
    if (m_logic) {
        m_logic->release();
        m_logic = nullptr;
    }
    m_base = nullptr;
    SceneFixture::TearDown();
}

GameLogic* BoardFixture::startLevelFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, and that goes to the parser like any
    // other level.
    text << file.rdbuf();
    return startLevelText(text.str(), path);
}

GameLogic* BoardFixture::startLevelText(const std::string& text, const std::string& name) {
    const LevelFileResult level = parseLevelFile(text, StageInfo{});
    EXPECT_TRUE(level.ok) << name << ": " << level.error.key << " " << level.error.reason;
    // initStage takes no level argument, so the record must be in place before the engine is set
    // up. The EXPECT above does not stop the function, so this also runs after a refused level.
    DataManager::getInstance()->stageRecord() = level.stage;
    m_logic = new GameLogic(scene());
    EXPECT_TRUE(m_logic->initStage());
    m_base = GameBase::getInstance();
    return m_logic;
}

bool BoardFixture::loadLevel(int level) {
    return DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level);
}

GameLogic* BoardFixture::startLevel(int level) {
    EXPECT_TRUE(loadLevel(level)) << "level " << level;
    m_logic = new GameLogic(scene());
    EXPECT_TRUE(m_logic->initStage());
    m_base = GameBase::getInstance();
    return m_logic;
}

GameLogic* BoardFixture::startPlay(int level) {
    EXPECT_TRUE(loadLevel(level)) << "level " << level;
    m_logic = new GameLogic(scene());
    EXPECT_TRUE(m_logic->init());
    m_base = GameBase::getInstance();
    return m_logic;
}

// Advances only the scaling of pieces and the engine, not GameUpdate, so the rules' frame step
// does not run during the deal. The loop ends once both lists are empty, and returns 0 if they
// were empty at the start.
float BoardFixture::dealAll() {
    float seconds = 0;
    while (!m_logic->m_delayGemCreates.empty() || !m_logic->m_delayGemClears.empty()) {
        m_logic->updateScaleInAndOutGems(testing_support::FRAME_DT);
        step();
        seconds += testing_support::FRAME_DT;
    }
    return seconds;
}

void BoardFixture::startOpenBoard() {
    startLevel("rules_open.json");
    dealAll();
    // No rows means every cell becomes ordinary. This comes after the deal, which still ran on the
    // level's own cells.
    setBlocks({});
}

void BoardFixture::setBlocks(const std::vector<std::string>& rows) {
    // The layout is composed here first because a rope also changes a neighbour that is read
    // later. The board is written once, at the end. Text past the last column is ignored, and
    // callers must give at most ten rows.
    std::array<int, BOARD_CELLS> blocks;
    blocks.fill(board::makeBlock(BOTTOM_NORMAL));
    int row = 0;
    for (const std::string& text : rows) {
        for (int col = 0; col < BOARD_COLS && col < static_cast<int>(text.size()); ++col) {
            const int i = row * BOARD_COLS + col;
            int& b = blocks[i];
            switch (text[col]) {
            case '#':
                b = board::makeBlock(BOTTOM_NONE);
                break;
            case 'S':
                b = board::makeBlock(BOTTOM_NORMAL, 0, TOP_STONE, 1);
                break;
            case 'L':
                b = board::makeBlock(BOTTOM_NORMAL, 0, TOP_LOCK, 1);
                break;
            case 'C':
                b = board::makeBlock(BOTTOM_NORMAL, 0, TOP_COVER, 1);
                break;
            case 'G':
                b = board::makeBlock(BOTTOM_GEM_GUN);
                break;
            case 'K':
                b = board::makeBlock(BOTTOM_COIL_GUN);
                break;
            case 'I':
                b = board::makeBlock(BOTTOM_DOOR_IN, 1);
                break;
            case 'O':
                b = board::makeBlock(BOTTOM_DOOR_OUT, 1);
                break;
            case '_':
            case '|': {
                // A rope lies on both cells it separates.
                const bool down = text[col] == '_';
                const int other = down ? i + BOARD_COLS : i + 1;
                // Keeps the rope edges the cell already got from the cell above or to its left.
                // With "||" in the top row, cell 0 gets the right edge, cell 1 gets left and then
                // adds right, and cell 2 gets left.
                b = board::makeBlock(BOTTOM_ROPE, board::blockField(b, board::FIELD_PARAM) |
                                                      (down ? ROPE_DOWN : ROPE_RIGHT));
                // A '_' in the last row has no cell below: 81 + 9 = 90 is past the end, so only
                // its own edge is set.
                if (other < BOARD_CELLS) {
                    int& o = blocks[other];
                    o = board::makeBlock(BOTTOM_ROPE, board::blockField(o, board::FIELD_PARAM) |
                                                          (down ? ROPE_UP : ROPE_LEFT));
                }
                break;
            }
            // Leaves the cell as it is: ordinary, or holding the edge that an earlier rope put
            // there. The letters above replace the whole code instead, including such an edge.
            default:
                break;
            }
        }
        ++row;
    }
    for (int i = 0; i < BOARD_CELLS; ++i) {
        m_base->block(i)->setCode(blocks[i]);
    }
}

void BoardFixture::setGems(const std::vector<std::string>& rows) {
    for (int i = 0; i < BOARD_CELLS; ++i) {
        setGem(i, 0);
    }
    int row = 0;
    for (const std::string& text : rows) {
        for (int col = 0; col < BOARD_COLS && col < static_cast<int>(text.size()); ++col) {
            const char c = text[col];
            // The digit itself is the gem code, so '3' gives code 3, a plain gem of colour 3. '0'
            // and '7' to '9' leave the cell empty.
            if (c >= '1' && c <= '6') {
                setGem(row * BOARD_COLS + col, c - '0');
            }
        }
        ++row;
    }
}

void BoardFixture::setGem(int cell, int gemCode) {
    GemObject* gem = m_base->gem(cell);
    gem->newGem(gemCode);
    // Cleared after newGem, so that nothing it sets remains. A leftover moving, busy or check flag
    // would keep idle() false before the test has done anything.
    gem->m_needCheck = gem->m_noBounce = gem->m_moving = gem->m_busy = false;
    gem->m_busyTime = 0;
}

int BoardFixture::code(int cell) const {
    return m_base->gem(cell)->getCode();
}

std::array<int, BOARD_CELLS> BoardFixture::codes() const {
    std::array<int, BOARD_CELLS> all{};
    for (int i = 0; i < BOARD_CELLS; ++i) {
        all[i] = code(i);
    }
    return all;
}

// The rules move first and the engine then plays the same time step, so the board is checked only
// after both have finished. A broken board is thus reported at the frame that caused it.
void BoardFixture::frame(float dt) {
    m_logic->GameUpdate(dt);
    step(1, dt);
    const std::vector<std::string> problems = BoardCheck::problems(*m_base);
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(problems.empty()) << "board after a frame: " << problems.front();
}

bool BoardFixture::idle() const {
    if (!m_base->m_delayGemCreates.empty()) {
        return false;
    }
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const GemObject* gem = m_base->gem(i);
        if (gem->m_moving || gem->m_busy || gem->m_needCheck || m_base->block(i)->isHolding()) {
            return false;
        }
    }
    return true;
}

// A result equal to maxFrames can mean that the board came to rest on the last frame or that it is
// still moving. Call idle() to tell them apart. Even a limit of 0 steps one frame.
int BoardFixture::settle(int maxFrames) {
    int frames = 0;
    // At least one frame, so that pieces resting above gaps get their chance to move.
    do {
        frame();
        ++frames;
    } while (!idle() && frames < maxFrames);
    return frames;
}

// Uses the replay player's own mapping, so touches in tests land where replayed ones do.
engine::Vec2 BoardFixture::touchPoint(int cell) const {
    return ReplayPlayer::touchPoint(cell);
}
