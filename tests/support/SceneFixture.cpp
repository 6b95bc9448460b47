/*
 * Gives a test a running scene and drives it by hand: frames pass only when a test steps the
 * director, and touches go straight to its event dispatcher. Log lines gather in m_log from before
 * the scene is made until after the director is reset.
 */
#include "tests/support/SceneFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

void SceneFixture::SetUp() {
    engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    m_scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(m_scene);
}

void SceneFixture::TearDown() {
    // Reset comes before the sink is cleared, so that lines logged while the scene is taken down
    // still reach m_log.
    engine::Director::getInstance()->reset();
    engine::setLogSink({});
    m_scene = nullptr;
}

void SceneFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine::Director::getInstance()->mainLoop(dt);
    }
}

int SceneFixture::stepSeconds(float seconds, float dt) {
    // Part frames round up: 0.06 s at 60 frames per second is 3.6 frames, so 4. The small
    // subtraction keeps a quotient a hair above 60 from becoming 61.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    step(frames, dt);
    return frames;
}

void SceneFixture::touchBegan(const engine::Vec2& at, int id) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, at);
}

void SceneFixture::touchMoved(const engine::Vec2& at, int id) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, at);
}

void SceneFixture::touchEnded(const engine::Vec2& at, int id) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, at);
}

void SceneFixture::tap(const engine::Vec2& at, int id) {
    touchBegan(at, id);
    touchEnded(at, id);
}

void SceneFixture::tapNode(const engine::Node* node, int id) {
    // The centre is given in the node's own space, (100, 50) for a 200 x 100 node, and then
    // converted, so moved or scaled parents are allowed for.
    const engine::Size& size = node->getContentSize();
    tap(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}), id);
}

bool SceneFixture::logContains(const std::string& text) const {
    return std::any_of(m_log.begin(), m_log.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

} // namespace testing_support
