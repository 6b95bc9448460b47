#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A progress bar: its picture shown from the left (or from the right) over `percent` of its
// width. The percent is kept within 0..100.
class LoadingBar : public Widget {
public:
    LoadingBar() = default;
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0);
    static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0);
    bool init() override;
    bool init(const std::string& name, TextureResType type, float percent);

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return m_image.getName(); }
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    // LEFT grows from the left edge, RIGHT from the right edge.
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    void setScale9Enabled(bool enabled) { m_scale9 = enabled; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    WidgetImage m_image;
    float m_percent = 0;
    Direction m_direction = Direction::LEFT;
    bool m_scale9 = false;
    Rect m_capInsets;
};

} // namespace engine::ui
