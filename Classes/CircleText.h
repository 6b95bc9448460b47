#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

// A short text whose letters stand on a circular arc: the top of the arc is at the node's
// origin, the text centred on it, each letter turned to follow the arc. A larger radius gives
// a flatter arc. Letters are single bytes (ASCII).
class CircleText : public engine::Node {
public:
    // Null when initialisation fails.
    static CircleText* create(const std::string& text, const std::string& fontName, int fontSize,
                              float radius);
    using engine::Node::init;
    bool init(const std::string& text, const std::string& fontName, int fontSize, float radius);

    void setString(const std::string& text);
    void setFontName(const std::string& name);
    void setFontSize(int size);
    void setTextColor(const engine::Color4B& color);
    void enableShadow(const engine::Color4B& color, const engine::Size& offset, int blurRadius);
    void enableOutline(const engine::Color4B& color, int size);
    void enableGlow(const engine::Color4B& color);
    // Extra space after each letter (may be negative); always lays the letters out again.
    void setFontDisOffset(int spacing);

    const std::string& getString() const { return m_text; }
    const std::vector<engine::RefPtr<engine::ui::Text>>& getLetters() const { return m_letters; }

    void reCreateTexts();
    void formatText(engine::ui::Text* text);
    void refreshAllTexts();
    void makeCircle();

    // Where one letter goes.
    struct Placement {
        engine::Vec2 position;
        float rotation = 0; // degrees
    };
    // The arc layout of letters of the given widths (the maths of makeCircle).
    static std::vector<Placement> arcLayout(const std::vector<float>& widths, int fontSize,
                                            float radius, int letterSpacing);

    CircleText() = default;

private:
    std::string m_text;
    std::string m_fontName;
    int m_fontSize = 30;
    float m_radius = 100;
    std::vector<engine::RefPtr<engine::ui::Text>> m_letters;
    engine::Color4B m_textColor = engine::Color4B::WHITE;
    bool m_shadowEnabled = false;
    engine::Color4B m_shadowColor = engine::Color4B::WHITE;
    engine::Size m_shadowOffset{2, 2};
    bool m_outlineEnabled = false;
    engine::Color4B m_outlineColor = engine::Color4B::WHITE;
    int m_outlineSize = 1;
    bool m_glowEnabled = false;
    engine::Color4B m_glowColor = engine::Color4B::WHITE;
    int m_letterSpacing = 0;
};
