#pragma once

// A level in play for the board tests: a running scene with the 720 x 1280 metrics, a fresh
// board, the fixture levels under tests/data/levels as the resource root ("maps/m%d.json"),
// a rules engine whose HUD is on the scene, helpers to lay out cells and pieces by text, and
// the level's frame (the rules engine's frame step, then the engine's).

#include "game/board/GameEnums.h"
#include "tests/support/SceneFixture.h"

#include <array>
#include <string>
#include <vector>

class GameLogic;
class GameBase;

// The shared fixture levels.
constexpr const char* kLevelDir = M3_TEST_DATA_DIR "/levels/";

class BoardFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Folder holding "maps/m%d.json" of the fixture levels.
    static std::string levelFixtureRoot();
    // Reads level `level` into the stage record; false when the file was refused.
    bool loadLevel(int level);

    // A rules engine on the running scene with its HUD built and the level laid out
    // (`initStage`); the first deal is not yet shown.
    GameLogic* startLevel(int level);
    // The same for a fixture level file by name (or any level file by path).
    GameLogic* startLevelFile(const std::string& path);
    GameLogic* startLevel(const std::string& fixture) {
        return startLevelFile(std::string(kLevelDir) + fixture);
    }
    // The same for a level given as the text of a level file.
    GameLogic* startLevelText(const std::string& text, const std::string& name);
    // Level `level` set up for play as the game scene does it (`GameLogic::init`: HUD
    // call-backs, opening slide); nothing stepped yet.
    GameLogic* startPlay(int level);
    // Steps the dealing lists frame by frame until every piece has appeared; returns the
    // seconds that took.
    float dealAll();
    // The open fixture level (20 moves), dealt, with every cell made ordinary; the dealt
    // pieces stay.
    void startOpenBoard();

    // Cells by text, one string per row from the top; rows not given are ordinary cells.
    //   .  ordinary      #  hole          S  stone         L  lock        C  cover
    //   G  gem gun       K  coil gun      I  door entrance (number 1)   O  door exit (1)
    //   _  rope on the bottom edge (the cell below gets the top edge)
    //   |  rope on the right edge (the cell to the right gets the left edge)
    void setBlocks(const std::vector<std::string>& rows);
    // Pieces by text: a digit is a plain gem of that colour, anything else empty; rows not
    // given are empty. Pieces are made without creation effects.
    void setGems(const std::vector<std::string>& rows);
    void setGem(int cell, int code);
    int code(int cell) const;
    std::array<int, BOARD_CELLS> codes() const;

    // One frame of the level: the rules engine's frame step, then the engine's frame
    // (actions, landings).
    void frame(float dt = testing_support::FRAME_DT);
    // Nothing moves, waits or holds.
    bool idle() const;
    // Frames until idle (at most `maxFrames`); the frames stepped.
    int settle(int maxFrames = 600);

    // The point a touch on a cell's centre arrives at.
    engine::Vec2 touchPoint(int cell) const;

    GameLogic* m_logic = nullptr;
    GameBase* m_base = nullptr;
};
