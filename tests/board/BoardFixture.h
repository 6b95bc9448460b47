#pragma once

#include "tests/support/SceneFixture.h"

#include <string>

class GameLogic;

// A running scene with the 720 x 1280 metrics, a fresh board and the level fixtures under
// tests/data/levels as the resource root ("maps/m%d.json").
class BoardFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Folder holding "maps/m%d.json" of the fixture levels.
    static std::string levelFixtureRoot();
    // Reads level `level` into the stage record; false when the file was refused.
    bool loadLevel(int level);

    // A rules engine on the running scene with its HUD built and the level laid out.
    GameLogic* startLevel(int level);
    // Steps the dealing lists frame by frame until every piece has appeared; returns the
    // seconds that took.
    float dealAll();

    GameLogic* m_logic = nullptr;
};
