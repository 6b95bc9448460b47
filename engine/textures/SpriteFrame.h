#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/textures/Texture2D.h"

#include <string>

namespace engine {

// A picture inside a texture. `rect` is in pixels with the origin at the texture's top-left
// and has the size of the picture as shown; when `rotated`, the picture is stored turned 90°
// clockwise, so it covers rect.size.height × rect.size.width pixels of the sheet. Sheets may trim
// transparent borders: `originalSize` is the untrimmed size and `offset` moves the trimmed
// picture from the centre of the original (x right, y up).
class SpriteFrame : public Ref {
public:
    // The whole texture, or a rectangle of it, untrimmed and unrotated.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // A rectangle of an image file loaded through the texture cache; null when it is missing.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

    // The pixels the picture covers in the sheet (its size swapped when rotated).
    Rect getSheetRect() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace engine
