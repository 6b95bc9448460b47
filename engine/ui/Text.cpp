/*
 * Measures a string in a font and hands it to the renderer with its colours and effects. Setters
 * that affect the measured size go through relayout, which refreshes m_metrics and then the
 * widget's size; draw reads those metrics, so they must be current by then. The size follows the
 * text while m_ignoreSize is on, and otherwise follows m_areaSize, whose width also sets where
 * lines wrap.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Text>(text, fontName, fontSize);
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    m_ignoreSize = true;
    relayout();
    return true;
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!init()) {
        return false;
    }
    // Stored directly rather than through the setters, so that the text, size and font are
    // measured together once.
    m_text = text;
    m_fontSize = fontSize;
    setFontName(fontName); // lays out
    return true;
}

std::size_t Text::getStringLength() const {
    return decodeUtf8(m_text).size();
}

void Text::setString(const std::string& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    relayout();
}

void Text::setFontName(const std::string& name) {
    m_fontName = name;
    m_fontPath = FontLibrary::getInstance()->resolveFontPath(name);
    relayout();
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    relayout();
}

void Text::enableOutline(const Color4B& color, int size) {
    m_outlineColor = color;
    // A negative size counts as no outline. The layout is redone because the outline is part of
    // the automatic size.
    m_outlineSize = size > 0 ? size : 0;
    relayout();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    // No relayout here: getAutoRenderSize does not count the shadow.
    m_shadow = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
}

void Text::enableGlow(const Color4B& color) {
    m_glow = true;
    m_glowColor = color;
}

void Text::disableEffect() {
    m_outlineSize = 0;
    m_shadow = false;
    m_glow = false;
    relayout();
}

void Text::setLetterSpacing(float spacing) {
    m_letterSpacing = spacing;
    relayout();
}

void Text::setTextAreaSize(const Size& size) {
    m_areaSize = size;
    // One positive side is enough to fix the area: 200 by 0 wraps at 200 and takes its height from
    // the measured text.
    m_ignoreSize = size.width <= 0 && size.height <= 0;
    relayout();
}

Size Text::getAutoRenderSize() const {
    // The outline widens every glyph by its width on each side.
    float pad = static_cast<float>(m_outlineSize) * 2;
    // With an outline of 3, text measured at 100 by 20 becomes 106 by 26.
    return Size(m_metrics.size.width + pad, m_metrics.size.height + pad);
}

void Text::relayout() {
    float wrap = m_areaSize.width > 0 ? m_areaSize.width : 0;
    m_metrics =
        FontLibrary::getInstance()->measure(m_fontPath, m_fontSize, m_text, m_letterSpacing, wrap);
    // While this is set, setContentSize neither takes the size as a new text area nor calls
    // relayout again, so sizing from here cannot loop.
    m_settingSize = true;
    if (m_ignoreSize) {
        Widget::setContentSize(getAutoRenderSize());
    } else if (m_areaSize.width > 0 || m_areaSize.height > 0) {
        Size box = m_areaSize;
        if (box.height <= 0) {
            box.height = getAutoRenderSize().height;
        }
        Widget::setContentSize(box);
    }
    m_settingSize = false;
}

void Text::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (!m_settingSize && !m_ignoreSize) {
        // A hand-set size is the text area: the text wraps inside it.
        m_areaSize = size;
        relayout();
    }
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore) {
        // Drops the old area, or its width would still wrap the text.
        m_areaSize = Size::ZERO;
    }
    relayout();
}

void Text::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_text.empty()) {
        return;
    }
    std::uint8_t opacity = getDisplayedOpacity();
    auto scaled = [opacity](Color4B c) {
        // The product is computed as int, so it does not overflow a byte; alpha 200 at opacity 128
        // gives 100, rounded down.
        c.a = static_cast<std::uint8_t>(c.a * opacity / 255);
        return c;
    };
    const Color3B& tint = getDisplayedColor();
    TextDraw text;
    text.fontPath = m_fontPath;
    text.fontSize = m_fontSize;
    // Wrapped lines are handed over as drawn here, so every backend breaks them alike.
    for (std::size_t i = 0; i < m_metrics.lines.size(); ++i) {
        if (i > 0) {
            text.text += '\n';
        }
        text.text += m_metrics.lines[i].text;
    }
    // The widget's colour multiplies the text colour, with 255 leaving a channel unchanged.
    // Outline, shadow and glow take only the opacity.
    text.color =
        scaled(Color4B(static_cast<std::uint8_t>(m_textColor.r * tint.r / 255),
                       static_cast<std::uint8_t>(m_textColor.g * tint.g / 255),
                       static_cast<std::uint8_t>(m_textColor.b * tint.b / 255), m_textColor.a));
    text.box = getContentSize();
    text.transform = transform;
    text.hAlign = m_hAlign;
    text.vAlign = m_vAlign;
    text.letterSpacing = m_letterSpacing;
    text.outlineWidth = static_cast<float>(m_outlineSize);
    text.outlineColor = scaled(m_outlineColor);
    text.shadow = m_shadow;
    text.shadowOffset = Vec2(m_shadowOffset.width, m_shadowOffset.height);
    text.shadowColor = scaled(m_shadowColor);
    text.glow = m_glow;
    text.glowColor = scaled(m_glowColor);
    renderer.drawText(text);
}

} // namespace engine::ui
