#include "Classes/CircleText.h"

#include "engine/ui/Text.h"

#include <cmath>

CircleText* CircleText::create(const std::string& text, const std::string& fontName, int fontSize,
                               float radius) {
    return engine::createAutoreleased<CircleText>(text, fontName, fontSize, radius);
}

bool CircleText::init(const std::string& text, const std::string& fontName, int fontSize,
                      float radius) {
    if (!Node::init() || radius == 0) {
        return false; // the angle of a letter divides by the radius
    }
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_radius = radius;
    reCreateTexts();
    makeCircle();
    return true;
}

void CircleText::setString(const std::string& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    reCreateTexts();
    makeCircle();
}

void CircleText::setFontName(const std::string& name) {
    if (name == m_fontName) {
        return;
    }
    m_fontName = name;
    refreshAllTexts();
    makeCircle();
}

void CircleText::setFontSize(int size) {
    if (size == m_fontSize) {
        return;
    }
    m_fontSize = size;
    refreshAllTexts();
    makeCircle();
}

void CircleText::setTextColor(const engine::Color4B& color) {
    if (color == m_textColor) {
        return;
    }
    m_textColor = color;
    refreshAllTexts();
    makeCircle();
}

void CircleText::enableShadow(const engine::Color4B& color, const engine::Size& offset,
                              int blurRadius) {
    if (m_shadowEnabled && color == m_shadowColor && offset == m_shadowOffset) {
        return;
    }
    m_shadowEnabled = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    refreshAllTexts();
    makeCircle();
}

void CircleText::enableOutline(const engine::Color4B& color, int size) {
    if (m_outlineEnabled && color == m_outlineColor && size == m_outlineSize) {
        return;
    }
    m_outlineEnabled = true;
    m_outlineColor = color;
    m_outlineSize = size;
    refreshAllTexts();
    makeCircle();
}

void CircleText::enableGlow(const engine::Color4B& color) {
    if (m_glowEnabled && color == m_glowColor) {
        return;
    }
    m_glowEnabled = true;
    m_glowColor = color;
    refreshAllTexts();
    makeCircle();
}

void CircleText::setFontDisOffset(int spacing) {
    m_letterSpacing = spacing;
    makeCircle();
}

void CircleText::reCreateTexts() {
    for (auto it = m_letters.rbegin(); it != m_letters.rend(); ++it) {
        (*it)->removeFromParentAndCleanup(true);
    }
    m_letters.clear();
    for (char letter : m_text) {
        engine::ui::Text* text = engine::ui::Text::create(std::string(1, letter), m_fontName,
                                                          static_cast<float>(m_fontSize));
        formatText(text);
        m_letters.emplace_back(text);
        addChild(text);
    }
}

void CircleText::formatText(engine::ui::Text* text) {
    text->setTextColor(m_textColor);
    text->setFontName(m_fontName);
    text->setFontSize(static_cast<float>(m_fontSize));
    if (m_shadowEnabled) {
        text->enableShadow(m_shadowColor, m_shadowOffset, 0);
    }
    if (m_outlineEnabled) {
        text->enableOutline(m_outlineColor, m_outlineSize);
    }
    if (m_glowEnabled) {
        text->enableGlow(m_glowColor);
    }
}

void CircleText::refreshAllTexts() {
    for (const auto& letter : m_letters) {
        formatText(letter.get());
    }
}

std::vector<CircleText::Placement> CircleText::arcLayout(const std::vector<float>& widths,
                                                         int fontSize, float radius,
                                                         int letterSpacing) {
    // Step 1: the length of the text along the arc.
    float total = 0;
    for (float width : widths) {
        total += width + static_cast<float>(letterSpacing);
    }
    // Step 2: letters stand a quarter of the font size outside the arc.
    float outer = static_cast<float>(fontSize / 4) + radius;
    // Step 3.
    std::vector<Placement> placements;
    float along = 0;
    for (float width : widths) {
        float centre = along + width / 2 - total / 2;
        along += width + static_cast<float>(letterSpacing);
        double angle = static_cast<double>(centre) / radius;
        Placement placement;
        placement.rotation = static_cast<float>(angle * 180.0 / 3.14);
        placement.position = engine::Vec2(static_cast<float>(std::sin(angle) * outer),
                                          static_cast<float>((std::cos(angle) - 1) * outer));
        placements.push_back(placement);
    }
    return placements;
}

void CircleText::makeCircle() {
    std::vector<float> widths;
    for (const auto& letter : m_letters) {
        widths.push_back(letter->getContentSize().width);
    }
    std::vector<Placement> placements = arcLayout(widths, m_fontSize, m_radius, m_letterSpacing);
    for (std::size_t i = 0; i < m_letters.size(); ++i) {
        m_letters[i]->setRotation(placements[i].rotation);
        m_letters[i]->setPosition(placements[i].position);
    }
}
