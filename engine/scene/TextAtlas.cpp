/*
 * Draws text from a grid of equal glyph cells. create checks the cell size and loads the sheet,
 * setString sizes the node, and draw asks glyphRect for each character's cell.
 */
#include "engine/scene/TextAtlas.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startCharMap) {
    // glyphRect divides by both sizes, so zero must not get past here.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("text atlas %s: bad glyph size %d x %d", charMapFile.c_str(), itemWidth, itemHeight);
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) {
        return nullptr;
    }
    auto* label = new LabelAtlas();
    label->m_texture = texture;
    label->m_itemWidth = itemWidth;
    label->m_itemHeight = itemHeight;
    label->m_startChar = startCharMap;
    // Comes after the item sizes, which setString multiplies into the content size.
    label->setString(text);
    label->autorelease();
    return label;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    // Counts bytes, so a multi-byte UTF-8 character takes several cells.
    setContentSize(Size(static_cast<float>(m_itemWidth) * static_cast<float>(text.size()),
                        static_cast<float>(m_itemHeight)));
}

// Integer division ignores partial cells at the sheet's edges. With 16 by 32 cells on a 128 by 64
// sheet and a start character of 48, code 57 has index 9, which is column 1, row 1, so the cell
// starts at (16, 32).
bool LabelAtlas::glyphRect(unsigned char character, Rect& out) const {
    int columns = m_texture ? m_texture->getPixelsWide() / m_itemWidth : 0;
    int rows = m_texture ? m_texture->getPixelsHigh() / m_itemHeight : 0;
    int index = static_cast<int>(character) - m_startChar;
    if (columns <= 0 || index < 0 || index >= columns * rows) {
        return false;
    }
    out = Rect(static_cast<float>((index % columns) * m_itemWidth),
               static_cast<float>((index / columns) * m_itemHeight),
               static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
    return true;
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_texture) {
        return;
    }
    SpriteDraw glyph;
    glyph.texture = m_texture->getHandle();
    glyph.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (!glyphRect(static_cast<unsigned char>(m_text[i]), glyph.source)) {
            // Only the drawing is skipped: the cell position comes from i, so later characters
            // keep their places.
            continue;
        }
        Rect cell(static_cast<float>(i) * static_cast<float>(m_itemWidth), 0,
                  static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
        glyph.corners = transformRect(cell, transform);
        renderer.drawSprite(glyph);
    }
}

} // namespace engine
