#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

// A container widget: an optional solid background colour with its own opacity, and optional
// clipping of its children (and of their touches) to its content rectangle.
class Layout : public Widget {
public:
    Layout() = default;
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { m_backgroundType = type; }
    BackGroundColorType getBackGroundColorType() const { return m_backgroundType; }
    void setBackGroundColor(const Color3B& color) { m_backgroundColor = color; }
    const Color3B& getBackGroundColor() const { return m_backgroundColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { m_backgroundOpacity = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return m_backgroundOpacity; }

    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingEnabled() const { return m_clipping; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BackGroundColorType m_backgroundType = BackGroundColorType::NONE;
    Color3B m_backgroundColor{255, 255, 255};
    std::uint8_t m_backgroundOpacity = 255;
    bool m_clipping = false;
};

} // namespace engine::ui
