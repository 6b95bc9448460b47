/*
 * Builds lists of sprite frames and plays them on a sprite by turning an action's progress into a
 * frame index. The start looks up the sprite once and remembers the frame it shows; update touches
 * the sprite only when the index changes; stop puts the remembered frame back if the animation
 * asks for it. The frame list and loop count are read from the shared Animation at each update,
 * while the duration is fixed when the action is made.
 */
#include "engine/actions/Animate.h"

#include "engine/scene/Sprite.h"

#include <cmath>

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are dropped, so update can use each entry unchecked.
    if (frame) {
        m_frames.emplace_back(frame);
    }
}

bool Animation::addSpriteFrameWithFileName(const std::string& fileName) {
    Sprite* sprite = Sprite::create(fileName);
    if (!sprite) {
        return false;
    }
    // The sprite serves only to load the image; the frame is made from its texture.
    addSpriteFrame(SpriteFrame::createWithTexture(sprite->getTexture()));
    return true;
}

float Animation::getDuration() const {
    return static_cast<float>(m_frames.size()) * m_delayPerUnit;
}

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    if (!action->init(animation)) {
        // The action isn't in the autorelease pool yet, so it is deleted directly.
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        return false;
    }
    m_animation = animation;
    // Computed once: a delay or loop count set on the animation later doesn't change this action's
    // length.
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no real index, so the first update sets a frame even if it is frame 0.
    m_shownIndex = -1;
    m_sprite = dynamic_cast<Sprite*>(target);
    m_originalFrame = m_sprite ? m_sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    // The target is needed for the restore, so the base class's stop comes last.
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
        if (m_animation->getRestoreOriginalFrame() && m_originalFrame) {
            sprite->setSpriteFrame(m_originalFrame.get());
        }
    }
    m_originalFrame = nullptr;
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* sprite = m_sprite;
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) {
        return;
    }
    // Whole frame units reached so far. A small tolerance keeps frame i from arriving one
    // frame late when the summed frame times land a hair below i × delay.
    double total = static_cast<double>(frames.size()) * std::max(1u, m_animation->getLoops());
    // With 4 frames and 2 loops the total is 8; t = 0.625 gives 5 units, and 5 % 4 shows frame 1
    // of the second loop.
    double units = std::floor(static_cast<double>(t) * total + 1e-3);
    // At t = 1 the units equal the total, which would wrap to frame 0; the cap keeps the last
    // frame. The lower bound catches negative progress from an easing curve.
    auto reached = static_cast<std::size_t>(std::max(0.0, std::min(units, total - 1)));
    auto index = static_cast<int>(reached % frames.size());
    if (index != m_shownIndex) {
        m_shownIndex = index;
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)].get());
    }
}

float Animate::step(float dt) {
    return advance(dt, [this](float t) { Animate::update(t); });
}

} // namespace engine
