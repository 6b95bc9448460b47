#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/textures/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

class Sprite;

// A list of sprite frames shown one after another, each for `delayPerUnit` seconds, `loops`
// times over.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // A whole image as a frame; false (and the texture cache's log line) when it is missing.
    bool addSpriteFrameWithFileName(const std::string& fileName);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    unsigned int getLoops() const { return m_loops; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    // Whether the sprite shows its earlier frame again when the animation stops.
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // One loop: frames × delay.
    float getDuration() const;

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delayPerUnit = 0;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

// Plays an animation on a sprite: duration = frames × delay × loops; frame i of a loop shows
// from i × delay after the loop's start. Targets that are not sprites are left alone.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return m_animation.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    float step(float dt) override;

private:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    // The target as a sprite, found once at the start (null when it is none or stopped).
    Sprite* m_sprite = nullptr;
    int m_shownIndex = -1;
};

} // namespace engine
