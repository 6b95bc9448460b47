/*
 * Runs the scene stack and drives the frame. Once a scene runs, a request to change it is only
 * noted in m_pending and m_nextScene; mainLoop applies it before actions, updates and drawing, so
 * the scene is not swapped while its own code is still on the call stack. The stack owns one
 * reference to each scene, and a waiting scene's reference passes to the stack when the change is
 * applied. Ending takes two steps: end() raises a flag, and the next mainLoop tears the scenes
 * down.
 */
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Singletons.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
Singleton<Director> s_instance;
} // namespace

Director* Director::getInstance() {
    // Scenes go while the director still runs, since their nodes call back into it as they go.
    return s_instance.get([] { return new Director(); },
                          [](Director* director) {
                              director->reset();
                              delete director;
                          });
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()),
      m_renderer(std::make_unique<HeadlessRenderer>()) {}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null puts the headless renderer back, so drawScene can use m_renderer without a check.
    m_renderer = renderer ? std::move(renderer) : std::make_unique<HeadlessRenderer>();
}

// -- scenes ---------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene || m_runningScene) {
        return;
    }
    scene->retain();
    m_sceneStack.push_back(scene);
    m_runningScene = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    queueSceneChange(scene, PendingChange::REPLACE);
}

void Director::pushScene(Scene* scene) {
    queueSceneChange(scene, PendingChange::PUSH);
}

void Director::queueSceneChange(Scene* scene, PendingChange change) {
    if (!scene) {
        return;
    }
    if (!m_runningScene && m_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    // Only the latest request counts, so a scene still waiting gives up its reference. The new
    // scene was retained first, so asking for the same scene twice cannot free it in between.
    if (m_nextScene) {
        m_nextScene->release();
    }
    m_nextScene = scene;
    m_pending = change;
}

void Director::popScene() {
    // The last scene is never popped; popping it ends the run instead.
    if (m_sceneStack.size() <= 1) {
        end();
        return;
    }
    // A pop overrides a replace or push that is still waiting. As m_pending holds a single change,
    // two pops before the next frame remove one scene.
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    m_pending = PendingChange::POP;
}

void Director::applyPendingScene() {
    PendingChange change = m_pending;
    m_pending = PendingChange::NONE;
    switch (change) {
    case PendingChange::NONE:
        return;
    case PendingChange::REPLACE: {
        Scene* old = m_sceneStack.back();
        // The new scene takes the old one's place, so the depth of the stack stays the same; the
        // stack's reference to the old scene is given up below.
        m_sceneStack.back() = m_nextScene;
        old->onExit();
        old->cleanup();
        old->release();
        break;
    }
    case PendingChange::PUSH:
        // The covered scene gets no cleanup and keeps its reference, so that a later pop can bring
        // it back.
        m_runningScene->onExit();
        m_sceneStack.push_back(m_nextScene);
        break;
    case PendingChange::POP: {
        Scene* old = m_sceneStack.back();
        m_sceneStack.pop_back();
        old->onExit();
        old->cleanup();
        old->release();
        break;
    }
    }
    // Cleared without a release, because the reference now belongs to the stack.
    m_nextScene = nullptr;
    m_runningScene = m_sceneStack.back();
    // After a pop this is the scene that was covered; it had its onExit then, so it enters again
    // here.
    if (!m_runningScene->isRunning()) {
        m_runningScene->onEnter();
    }
}

void Director::end() {
    m_ended = true;
    m_pending = PendingChange::NONE;
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
}

void Director::reset() {
    m_pending = PendingChange::NONE;
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    while (!m_sceneStack.empty()) {
        Scene* scene = m_sceneStack.back();
        m_sceneStack.pop_back();
        // Scenes go from the top down. A covered scene already had its onExit when another was
        // pushed over it, so only a running one gets it here.
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    m_runningScene = nullptr;
    setNotificationNode(nullptr);
    m_ended = false;
    m_paused = false;
    m_eventDispatcher->removeAllEventListeners();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    // Drained last, so that objects autoreleased by the steps above do not outlive the reset.
    AutoreleasePool::getInstance()->drain();
}

// -- frame ----------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (m_ended) {
        // The scene stack goes away once the host has left its loop.
        if (!m_sceneStack.empty()) {
            reset();
            // reset() lowers the flag, so it is raised again: the host still sees the end, and
            // later calls find an empty stack and do nothing.
            m_ended = true;
        }
        return;
    }
    // While paused, a queued scene change waits and neither time nor the frame count advances, but
    // the pool is still drained.
    if (!m_paused) {
        applyPendingScene();
        m_totalTime += dt;
        ++m_totalFrames;
        // Actions first: an action started during this frame's updates begins next frame.
        m_actionManager->update(dt);
        m_scheduler->update(dt);
        if (m_drawsFrames) {
            drawScene();
        }
    }
    AutoreleasePool::getInstance()->drain();
}

void Director::setNotificationNode(Node* node) {
    // Retained before the old node is released, so setting the same node again does not free it.
    if (node) {
        node->retain();
    }
    if (m_notificationNode) {
        m_notificationNode->release();
    }
    m_notificationNode = node;
}

void Director::drawScene() {
    m_renderer->beginFrame(m_clearColor);
    if (m_runningScene) {
        m_runningScene->visit(*m_renderer, AffineTransform::IDENTITY, 255);
    }
    if (m_notificationNode) {
        m_notificationNode->visit(*m_renderer, AffineTransform::IDENTITY, 255);
    }
    m_renderer->endFrame();
}

void Director::pause() {
    m_paused = true;
}
void Director::resume() {
    m_paused = false;
}

// -- resolution -----------------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) {
    m_frameSize = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    Size design(width, height);
    if (design == m_designSize) {
        return;
    }
    m_designSize = design;
    // A copy: a scene may change the stack while it lays itself out.
    std::vector<RefPtr<Scene>> scenes(m_sceneStack.begin(), m_sceneStack.end());
    if (m_nextScene) {
        // The waiting scene is told too, since applyPendingScene passes it no size when it moves
        // onto the stack.
        scenes.emplace_back(m_nextScene);
    }
    for (const RefPtr<Scene>& scene : scenes) {
        scene->onDesignSizeChanged(design);
    }
}

Vec2 Director::getResolutionScale() const {
    // An empty design size has no ratio to the frame, so one pixel counts as one unit instead of
    // dividing by zero.
    if (m_designSize.width <= 0 || m_designSize.height <= 0) {
        return {1, 1};
    }
    return {m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height};
}

Vec2 Director::convertToDesign(const Vec2& pixel) const {
    Vec2 scale = getResolutionScale();
    // The y axis is flipped by subtracting from the design height. With a 1440x2560 frame and a
    // 720x1280 design the scale is 2, so pixel (360, 640) becomes (180, 960).
    return {pixel.x / scale.x, m_designSize.height - pixel.y / scale.y};
}

} // namespace engine
