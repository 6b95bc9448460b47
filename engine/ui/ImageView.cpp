/*
 * Shows one picture and keeps the widget's size in step with it. Loading a texture or changing the
 * adapt flag runs adaptSize, which copies the picture's size while m_ignoreSize is on; draw then
 * stretches or slices the picture to the content size.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createAutoreleased<ImageView>(name, type);
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    // Set before any texture loads, so the first picture gives the view its size.
    m_ignoreSize = true;
    return true;
}

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!init()) {
        return false;
    }
    loadTexture(name, type);
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    bool loaded = m_image.load(name, type);
    adaptSize();
    return loaded;
}

void ImageView::setScale9Enabled(bool enabled) {
    // Turning scale-9 off again leaves m_ignoreSize as it is; ignoreContentAdaptWithSize(true)
    // brings back the picture's size.
    m_scale9 = enabled;
    if (enabled) {
        // A nine-slice exists to be sized by hand.
        m_ignoreSize = false;
    }
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

void ImageView::adaptSize() {
    // With no picture loaded the present size is kept, so a failed load does not collapse the
    // widget.
    if (m_ignoreSize && m_image.isLoaded()) {
        setContentSize(m_image.getOriginalSize());
    }
}

void ImageView::draw(Renderer& renderer, const AffineTransform& transform) {
    m_image.draw(renderer, transform, getContentSize(),
                 Color4B(getDisplayedColor(), getDisplayedOpacity()), m_scale9, m_capInsets);
}

} // namespace engine::ui
