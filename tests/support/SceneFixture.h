#pragma once

#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
class Scene;
class Node;
} // namespace engine

namespace testing_support {

// Frame time every stepped test uses: 60 frames per second.
constexpr float FRAME_DT = 1.0f / 60.0f;

// A running scene on a fresh director, stepped frame by frame, with touch injection and a log
// capture. Every suite that needs the engine's frame derives from it.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return m_scene; }

    // Steps `frames` frames of `dt` seconds each.
    void step(int frames = 1, float dt = FRAME_DT);
    // Steps whole frames until at least `seconds` have passed; returns the frames stepped.
    int stepSeconds(float seconds, float dt = FRAME_DT);

    void touchBegan(const engine::Vec2& at, int id = 0);
    void touchMoved(const engine::Vec2& at, int id = 0);
    void touchEnded(const engine::Vec2& at, int id = 0);
    // A touch that begins and ends at the same point.
    void tap(const engine::Vec2& at, int id = 0);
    // Taps the centre of a node, in world space.
    void tapNode(const engine::Node* node, int id = 0);

    const std::vector<std::string>& logLines() const { return m_log; }
    bool logContains(const std::string& text) const;

private:
    engine::Scene* m_scene = nullptr;
    std::vector<std::string> m_log;
};

} // namespace testing_support
