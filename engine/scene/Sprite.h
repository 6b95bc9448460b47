#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"

#include <string>

namespace engine {

// A textured rectangle: a whole image, a rectangle of one, or a sprite-sheet frame. The
// content size is the frame's original (untrimmed) size; a trimmed frame is drawn at its
// offset inside that box.
class Sprite : public Node {
public:
    // An empty sprite; draws nothing until it gets a texture or frame.
    static Sprite* create();
    // The whole image of a resource; null (and the texture cache's log line) when missing.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    // A frame of the sprite-frame cache; null and a log line naming the frame when unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows another frame; position, anchor, scale and the rest stay. An unknown name logs a
    // line naming it and keeps the current frame.
    void setSpriteFrame(const std::string& name);
    void setSpriteFrame(SpriteFrame* frame);
    // The frame shown (a frame made from the texture and rectangle when set that way).
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // True when `frame` shows the same texture rectangle as this sprite.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // A new texture shown whole.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& fileName);
    Texture2D* getTexture() const { return m_texture.get(); }
    // Shows a rectangle (pixels, origin top-left) of the current texture; the content size
    // becomes the rectangle's size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    void setFlippedX(bool flipped) { m_flipX = flipped; }
    void setFlippedY(bool flipped) { m_flipY = flipped; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }

    // The drawn rectangle in node space (the trimmed picture inside the content box).
    Rect getQuadRect() const;
    // The drawn corners in world space for a node-to-world transform.
    Quad getWorldQuad(const AffineTransform& transform) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite();

private:
    void applyFrame(SpriteFrame* frame);

    RefPtr<Texture2D> m_texture;
    RefPtr<SpriteFrame> m_frame;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_offset;
    bool m_flipX = false;
    bool m_flipY = false;
};

// Corners of a node-space rectangle in world space: bottom-left, bottom-right, top-right,
// top-left.
Quad transformRect(const Rect& rect, const AffineTransform& transform);

} // namespace engine
