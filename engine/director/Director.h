#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy { EXACT_FIT };

// Runs the scene stack and the frame: scene changes take effect at the start of the next frame,
// then the scheduler (main-thread work, actions, updates, timers) runs, the tree is drawn and
// the auto-release pool is drained. Hosts and tests call `mainLoop(dt)` once per frame.
class Director {
public:
    static Director* getInstance();

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return m_runningScene; }
    std::size_t getSceneCount() const { return m_sceneStack.size(); }

    // One frame with the given frame time in seconds.
    void mainLoop(float dt);
    // Asks the host to leave its main loop after this frame; clears the scene stack.
    void end();
    bool isEnded() const { return m_ended; }

    // Going to the background stops frame updates and drawing; coming back restarts them.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // The window's pixel size; the design resolution maps onto it.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    // Pixels per design unit along x and y.
    Vec2 getResolutionScale() const;
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return m_designSize; }
    // Converts a window pixel position (origin top-left) to design space (origin bottom-left).
    Vec2 convertToDesign(const Vec2& pixel) const;

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }
    Renderer* getRenderer() const { return m_renderer.get(); }
    // The host installs its renderer before loading any texture; the default is headless.
    void setRenderer(std::unique_ptr<Renderer> renderer);
    void setClearColor(const Color4B& color) { m_clearColor = color; }
    // A node drawn over every scene, after it (a host's overlay: the desktop's stand-in ad
    // banner). Retained; null removes it. It takes no touches and runs no actions.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return m_notificationNode; }
    // A headless run nobody looks at (the simulator) skips walking the tree to draw it; the
    // frame's actions and updates run the same.
    void setDrawsFrames(bool draws) { m_drawsFrames = draws; }

    double getTotalTime() const { return m_totalTime; }
    std::uint64_t getTotalFrames() const { return m_totalFrames; }

    // Drops every scene, pending change and the notification node; used by tests between
    // cases.
    void reset();

private:
    enum class PendingChange { NONE, REPLACE, PUSH, POP };

    Director();
    // Scene changes wait for the start of the next frame; the first scene runs at once.
    void queueSceneChange(Scene* scene, PendingChange change);
    void applyPendingScene();
    void drawScene();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<Renderer> m_renderer;

    std::vector<Scene*> m_sceneStack; // retained
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;       // retained while pending
    Node* m_notificationNode = nullptr; // retained
    PendingChange m_pending = PendingChange::NONE;
    bool m_drawsFrames = true;

    Size m_frameSize{720, 1280};
    Size m_designSize{720, 1280};
    Color4B m_clearColor{0, 0, 0, 255};
    bool m_ended = false;
    bool m_paused = false;
    double m_totalTime = 0;
    std::uint64_t m_totalFrames = 0;
};

} // namespace engine
