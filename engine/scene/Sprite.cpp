/*
 * Creates sprites and keeps what they show in step with their content size. Every change of
 * picture ends in applyFrame, for a ready frame, or in setTextureRect, which makes a frame from
 * the current texture and a rectangle. Both set the rectangle, rotation flag, trim offset, frame
 * and content size together, because draw and getQuadRect combine these fields and a stale one
 * would misplace the picture.
 */
#include "engine/scene/Sprite.h"

#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

// Shared second half of the factories: runs the given init on a new sprite and autoreleases it
// only on success, so a sprite whose init failed can be deleted here.
template <class Init> Sprite* makeSprite(Sprite* sprite, Init&& init) {
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

} // namespace

Quad transformRect(const Rect& rect, const AffineTransform& transform) {
    return {transform.apply(Vec2(rect.getMinX(), rect.getMinY())),
            transform.apply(Vec2(rect.getMaxX(), rect.getMinY())),
            transform.apply(Vec2(rect.getMaxX(), rect.getMaxY())),
            transform.apply(Vec2(rect.getMinX(), rect.getMaxY()))};
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    return makeSprite(new Sprite(), [frame](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        return nullptr;
    }
    return makeSprite(new Sprite(),
                      [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

bool Sprite::init() {
    // The empty rectangle gives a zero content size, and the null texture makes draw return early.
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    m_texture = texture;
    // Reads m_texture to make the frame, so the texture has to be assigned first.
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    applyFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        applyFrame(frame);
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        applyFrame(frame);
    }
}

// Expects a non-null frame; the callers check. The content size becomes the untrimmed size while
// m_rect keeps the trimmed one, and getQuadRect bridges the difference.
void Sprite::applyFrame(SpriteFrame* frame) {
    m_frame = frame;
    m_texture = frame->getTexture();
    m_rect = frame->getRect();
    m_rectRotated = frame->isRotated();
    m_offset = frame->getOffset();
    setContentSize(frame->getOriginalSize());
}

// Compares values, not frame pointers, so two separate frame objects for the same area of a
// texture match. The original size plays no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated && frame->getOffset() == m_offset;
}

void Sprite::setTexture(Texture2D* texture) {
    m_texture = texture;
    // A null texture gives an empty rectangle, so the sprite's content size drops to zero and
    // nothing is drawn.
    setTextureRect(Rect(Vec2::ZERO, texture ? texture->getContentSize() : Size::ZERO));
}

void Sprite::setTexture(const std::string& fileName) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(fileName)) {
        setTexture(texture);
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    setTextureRect(rect, rotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    // With no offset, a rectangle smaller than untrimmedSize sits in the middle of the content
    // box.
    m_offset = Vec2::ZERO;
    m_frame =
        SpriteFrame::createWithTexture(m_texture.get(), rect, rotated, Vec2::ZERO, untrimmedSize);
    setContentSize(untrimmedSize);
}

// Centres the trimmed picture in the content box, then shifts it by the trim offset. With a 100 by
// 80 box, a 60 by 40 picture and offset (5, -10), the result starts at (20 + 5, 20 - 10) = (25,
// 10). Flipping mirrors the offset as well, so with flipX it starts at x = 15; otherwise a flipped
// trimmed frame would sit on the wrong side of its box.
Rect Sprite::getQuadRect() const {
    const Size& box = getContentSize();
    Vec2 offset(m_flipX ? -m_offset.x : m_offset.x, m_flipY ? -m_offset.y : m_offset.y);
    float x = (box.width - m_rect.size.width) * 0.5f + offset.x;
    float y = (box.height - m_rect.size.height) * 0.5f + offset.y;
    return Rect(x, y, m_rect.size.width, m_rect.size.height);
}

Quad Sprite::getWorldQuad(const AffineTransform& transform) const {
    return transformRect(getQuadRect(), transform);
}

// The corners use the upright picture size, while the source uses the size as stored in the sheet:
// a rotated 60 by 40 picture is read from a 40 by 60 area with the same origin.
void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) {
        return;
    }
    SpriteDraw quad;
    quad.texture = m_texture->getHandle();
    // The renderer gets the pixels as they lie in the sheet (turned when rotated).
    quad.source =
        m_rectRotated ? Rect(m_rect.origin, Size(m_rect.size.height, m_rect.size.width)) : m_rect;
    quad.rotated = m_rectRotated;
    quad.corners = getWorldQuad(transform);
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    quad.flipX = m_flipX;
    quad.flipY = m_flipY;
    renderer.drawSprite(quad);
}

} // namespace engine
