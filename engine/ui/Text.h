#pragma once

#include "engine/render/Renderer.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// A text label. The font is a font file name (looked up through the search paths) or a
// system font name (drawn with the default font). Its content size is the measured size of
// the text (FreeType metrics of the font file) unless a text area size is set, which then
// wraps the text at its width. Draws through Renderer::drawText.
class Text : public Widget {
public:
    Text() = default;
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Number of code points.
    std::size_t getStringLength() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }

    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    void enableGlow(const Color4B& color);
    // Removes outline, shadow and glow.
    void disableEffect();
    bool isOutlineEnabled() const { return m_outlineSize > 0; }
    int getOutlineSize() const { return m_outlineSize; }
    const Color4B& getOutlineColor() const { return m_outlineColor; }
    bool isShadowEnabled() const { return m_shadow; }
    const Size& getShadowOffset() const { return m_shadowOffset; }
    const Color4B& getShadowColor() const { return m_shadowColor; }
    bool isGlowEnabled() const { return m_glow; }
    const Color4B& getGlowColor() const { return m_glowColor; }

    // Extra space between letters (may be negative).
    void setLetterSpacing(float spacing);
    float getLetterSpacing() const { return m_letterSpacing; }

    void setTextHorizontalAlignment(TextHAlign align) { m_hAlign = align; }
    TextHAlign getTextHorizontalAlignment() const { return m_hAlign; }
    void setTextVerticalAlignment(TextVAlign align) { m_vAlign = align; }
    TextVAlign getTextVerticalAlignment() const { return m_vAlign; }

    // A fixed box: the text wraps at its width (0 = no wrapping) and the content size is the
    // box. Size::ZERO returns to the measured size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return m_areaSize; }

    // The measured size of the text as drawn (after wrapping).
    Size getAutoRenderSize() const;
    // The lines as they are drawn.
    const TextMetrics& getMetrics() const { return m_metrics; }
    // Full path of the font file drawn with ("" = the backend's default font).
    const std::string& getFontPath() const { return m_fontPath; }

    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void relayout();

    std::string m_text;
    std::string m_fontName;
    std::string m_fontPath;
    float m_fontSize = 24;
    Color4B m_textColor = Color4B::WHITE;
    int m_outlineSize = 0;
    Color4B m_outlineColor = Color4B::BLACK;
    bool m_shadow = false;
    Size m_shadowOffset{2, -2};
    Color4B m_shadowColor{0, 0, 0, 128};
    bool m_glow = false;
    Color4B m_glowColor = Color4B::WHITE;
    float m_letterSpacing = 0;
    TextHAlign m_hAlign = TextHAlign::LEFT;
    TextVAlign m_vAlign = TextVAlign::TOP;
    Size m_areaSize;
    TextMetrics m_metrics;
    bool m_settingSize = false;
};

} // namespace engine::ui
