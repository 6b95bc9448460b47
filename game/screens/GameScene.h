#pragma once

// The full-screen layer that hosts one level while it is played: it loads the board's sprite
// sheets, starts the level's music, creates the rules engine (which adds the HUD to this
// layer), forwards the player's touches to it, advances it once per frame, keeps it paused
// while a window is open and answers the back key.

#include "Classes/BackKeyListener.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Touch;
} // namespace engine
class GameLogic;

class GameScene : public engine::Layer {
public:
    // The child name of the layer in its scene.
    static constexpr const char* NODE_NAME = "GameScene";

    // A ready, auto-released layer; null when initialisation failed.
    static GameScene* create();
    // A fresh engine scene holding a new GameScene (z-order 0, named "GameScene") for the
    // current stage; null when the level could not be set up.
    static engine::Scene* createScene();
    // Builds a scene for the current stage and makes it the running one.
    static bool startLevel();

    // Where the player goes when leaving the level for home. Until the world map exists the
    // host decides (the desktop program goes back to its gallery or quits).
    static void setHomeExit(std::function<void()> home);

    // Host-stepped levels: the host calls `hostStep` before each engine frame in place of the
    // layer's own update (and its window pause rule), so a play steps as a replay player steps
    // it: inputs, the rules' step, then the engine's frame. For recording plays in a window.
    static void setHostStepped(bool hostStepped);
    // The board's sprite sheets, each a frame list with its texture; and their loading.
    static const std::vector<std::string>& boardSheets();
    static void addBoardSheets();
    void hostStep(float dt);

    bool init() override;
    ~GameScene() override;

    virtual void loadResource() {}
    virtual void ReleaseResource() {}

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    GameLogic* getLogic() const { return m_logic; }

private:
    engine::Vec2 touchPoint(const engine::Touch* touch) const;

    GameLogic* m_logic = nullptr; // owned
    BackKeyListener m_backKey;
    // Set once the player has left the level: its scene is about to be replaced.
    bool m_leaving = false;
};
