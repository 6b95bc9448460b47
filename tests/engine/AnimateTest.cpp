/*
 * Runs frame animations on a sprite in a scene stepped at 60 frames per second and checks which
 * frame shows after a known number of steps. The fixture cuts four 100×100 frames out of one
 * strip, plus a small idle frame the sprite starts with. The tests run an Animate on that sprite,
 * step, and compare through shownFrame(). Step counts come from delay × 60, so a changed delay
 * means new counts.
 */
#include "engine/actions/Animate.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/DrawableFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::FRAME_DT;

namespace {

class AnimateTest : public testing_support::DrawableFixture {
protected:
    void SetUp() override {
        DrawableFixture::SetUp();
        png("effect.png", 400, 100);
        Texture2D* texture = TextureCache::getInstance()->addImage("effect.png");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // texture.
        ASSERT_NE(texture, nullptr);
        for (int i = 0; i < 4; ++i) {
            m_frames.push_back(SpriteFrame::createWithTexture(
                texture, Rect(static_cast<float>(i) * 100, 0, 100, 100)));
        }
        m_idle = SpriteFrame::createWithTexture(texture, Rect(0, 0, 10, 10));
        // The frames are auto-released; the test keeps them past the frames it steps.
        m_held.assign(m_frames.begin(), m_frames.end());
        m_held.emplace_back(m_idle);
        m_sprite = Sprite::createWithSpriteFrame(m_idle);
        scene()->addChild(m_sprite);
    }

    // Index of the frame the sprite shows; -1 for none of the animation's.
    int shownFrame() const {
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            if (m_sprite->isFrameDisplayed(m_frames[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Raw pointers that m_held keeps alive; their order gives the indices shownFrame() reports.
    std::vector<SpriteFrame*> m_frames;
    SpriteFrame* m_idle = nullptr;
    std::vector<RefPtr<SpriteFrame>> m_held;
    Sprite* m_sprite = nullptr;
};

TEST_F(AnimateTest, DurationIsFramesTimesDelayTimesLoops) {
    // One loop is 4 × 0.1 s = 0.4 s. The animation's own duration leaves the loops out; the action
    // multiplies them in, 0.4 × 3 = 1.2 s.
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f, 3);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.2f);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, FrameIShowsFromIDelaysExactlyToTheFrame) {
    // 0.1 s per frame at 60 frames per second: frame i from frame 6 × i on.
    m_sprite->runAction(Animate::create(Animation::createWithSpriteFrames(m_frames, 0.1f)));
    std::vector<int> shown;
    for (int frame = 1; frame <= 26; ++frame) {
        step();
        shown.push_back(shownFrame());
    }
    std::vector<int> expected;
    for (int frame = 1; frame <= 26; ++frame) {
        // Frame 5 gives 0, frame 6 gives 1, frame 18 gives 3. From frame 24 on the quotient is 4,
        // and min holds it at the last index, because the finished action leaves that frame
        // showing.
        expected.push_back(std::min(3, frame / 6));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsStartOverAndTheLastFrameStaysUnlessRestored) {
    // 0.05 s is 3 steps per frame, so one loop takes 12 steps and the whole action 24.
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.05f, 2);
    m_sprite->runAction(Animate::create(animation));
    step(11); // 0.183 s: frame 3 of the first loop
    EXPECT_EQ(shownFrame(), 3);
    step(1); // 0.2 s: the second loop begins
    EXPECT_EQ(shownFrame(), 0);
    step(12);
    EXPECT_EQ(shownFrame(), 3);
    EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(m_sprite->isFrameDisplayed(m_idle));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAskedAndSequencesAddUp) {
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    bool ended = false;
    m_sprite->setPosition(200, 300);
    m_sprite->runAction(
        Sequence::create(Animate::create(animation), CallFunc::create([&] { ended = true; })));
    // The action ends at step 24; one step earlier, 23 / 6 = 3, neither the restore nor the
    // callback has happened.
    step(23);
    EXPECT_EQ(shownFrame(), 3);
    EXPECT_FALSE(ended);
    step(1); // 0.4 s
    EXPECT_TRUE(ended);
    EXPECT_TRUE(m_sprite->isFrameDisplayed(m_idle));
    EXPECT_EQ(m_sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(m_sprite->getPosition(), Vec2(200, 300));
}

TEST_F(AnimateTest, StoppingEarlyRestoresToo) {
    Animation* animation = Animation::createWithSpriteFrames(m_frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Action* action = m_sprite->runAction(Animate::create(animation));
    // 8 / 6 = 1, well before the end at step 24, so the restore below can come only from
    // stopAction.
    step(8);
    EXPECT_EQ(shownFrame(), 1);
    m_sprite->stopAction(action);
    EXPECT_TRUE(m_sprite->isFrameDisplayed(m_idle));
}

TEST_F(AnimateTest, FramesFromImageFiles) {
    png("burst_1.png", 30, 30);
    png("burst_2.png", 60, 60);
    Animation* animation = Animation::create();
    EXPECT_TRUE(animation->addSpriteFrameWithFileName("burst_1.png"));
    EXPECT_TRUE(animation->addSpriteFrameWithFileName("burst_2.png"));
    EXPECT_FALSE(animation->addSpriteFrameWithFileName("burst_3.png"));
    EXPECT_TRUE(logContains("burst_3.png"));
    animation->setDelayPerUnit(0.1f);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    m_sprite->runAction(Animate::create(animation));
    step(6);
    // Six steps bring up the second image. These frames are not in m_frames, so the content size
    // tells which one shows.
    EXPECT_EQ(m_sprite->getContentSize(), Size(60, 60));
}

} // namespace
