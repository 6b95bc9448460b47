/*
 * Makes the board's sprites and frame animations from art names and plays its sound effects. New
 * sprites pass through named, which swaps a null result for a plain node, so callers get something
 * to place and rename. setFrame and frameAnimation follow the same idea and still do their part
 * when there is no picture to show.
 */
#include "game/board/BoardSprites.h"

#include "Classes/TQAudioManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"

#include <cstdio>
#include <vector>

namespace board {

std::string frameName(const char* format, int a) {
    // Room for 95 characters and the terminator; snprintf cuts a longer name short instead of
    // overrunning.
    char name[96];
    std::snprintf(name, sizeof name, format, a);
    return name;
}

std::string frameName(const char* format, int a, int b) {
    char name[96];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

namespace {
engine::Node* named(engine::Node* sprite, const std::string& name) {
    engine::Node* node = sprite ? sprite : engine::Node::create();
    node->setName(name);
    return node;
}
} // namespace

engine::Node* frameSprite(const std::string& frame) {
    return named(engine::Sprite::createWithSpriteFrameName(frame), frame);
}

engine::Node* fileSprite(const std::string& file) {
    return named(engine::Sprite::create(file), file);
}

void setFrame(engine::Node* sprite, const std::string& frame) {
    if (!sprite) {
        return;
    }
    // The cast gives null for the plain node that named creates, and then only the name changes.
    if (auto* real = dynamic_cast<engine::Sprite*>(sprite)) {
        real->setSpriteFrame(frame);
    }
    sprite->setName(frame);
}

engine::FiniteTimeAction* frameAnimation(const char* format, int first, int last, float perFrame) {
    std::vector<engine::SpriteFrame*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = first; i <= last; ++i) {
        engine::SpriteFrame* frame = cache->findSpriteFrame(frameName(format, i));
        // One unknown frame drops those already gathered. For first 1, last 8 and perFrame 0.1 the
        // wait is 0.1 * 8 = 0.8 s.
        if (!frame) {
            // Missing art keeps the timing: effects are removed when their animation ends.
            return engine::DelayTime::create(perFrame * static_cast<float>(last - first + 1));
        }
        frames.push_back(frame);
    }
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, perFrame));
}

void addTo(engine::Node* parent, engine::Node* node, int z) {
    if (parent && node) {
        parent->addChild(node, z);
    }
}

void playEffect(const char* file) {
    TQAudioManager::getInstance()->playEffect(file);
}

} // namespace board
