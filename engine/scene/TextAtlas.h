#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

#include <string>

namespace engine {

// Text drawn from a glyph sheet: a grid of equal cells, read left to right and top to bottom,
// the first cell showing `startCharMap` and each next cell the next character code. Every
// character takes one cell's width; characters the sheet does not hold leave a gap.
class LabelAtlas : public Node {
public:
    // Null (and the texture cache's log line) when the glyph sheet is missing.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startCharMap);
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, char startCharMap) {
        return create(text, charMapFile, itemWidth, itemHeight,
                      static_cast<int>(static_cast<unsigned char>(startCharMap)));
    }

    // The content size follows: length × itemWidth by itemHeight.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    Texture2D* getTexture() const { return m_texture.get(); }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    // The sheet cell of a character, in pixels (origin top-left); false when it has none.
    bool glyphRect(unsigned char character, Rect& out) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LabelAtlas() = default;

private:
    RefPtr<Texture2D> m_texture;
    std::string m_text;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = 0;
};

} // namespace engine
