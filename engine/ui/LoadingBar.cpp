/*
 * Shows a picture over part of its width as a bar. Loading gives the bar its picture and, while
 * m_ignoreSize is on, its size; setPercent stores the share to show, and draw passes both to the
 * image.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& name, float percent) {
    return create(name, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    return createAutoreleased<LoadingBar>(name, type, percent);
}

bool LoadingBar::init() {
    if (!Widget::init()) {
        return false;
    }
    m_ignoreSize = true;
    return true;
}

bool LoadingBar::init(const std::string& name, TextureResType type, float percent) {
    // Must come before the load: it turns on m_ignoreSize, so loadTexture takes the picture's
    // size.
    if (!init()) {
        return false;
    }
    loadTexture(name, type);
    setPercent(percent);
    return true;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    bool loaded = m_image.load(name, type);
    if (loaded && m_ignoreSize) {
        setContentSize(m_image.getOriginalSize());
    }
    return loaded;
}

void LoadingBar::setPercent(float percent) {
    // NaN is tested first because std::clamp would return it unchanged.
    m_percent = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_percent <= 0) {
        return;
    }
    // The image takes a fraction, so 25 percent is passed as 0.25.
    m_image.draw(renderer, transform, getContentSize(),
                 Color4B(getDisplayedColor(), getDisplayedOpacity()), m_scale9, m_capInsets,
                 m_percent / 100.0f, m_direction == Direction::RIGHT);
}

} // namespace engine::ui
