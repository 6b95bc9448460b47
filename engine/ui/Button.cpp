/*
 * A push button that draws one of three images by its state and can carry a title and grow while
 * pressed. Loading the normal image may set the button's size, and each size change through
 * setContentSize recentres the title. The title is a child made on first use by getTitleRenderer,
 * so its setters create it while its getters do not. Press changes arrive in onPressStateChanged,
 * which handles the zoom; draw picks the image anew each time.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
constexpr int TITLE_Z_ORDER = 1;
} // namespace

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    // Set before any image is loaded, so that loadTextureNormal gives the button the image's size.
    m_ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled, TextureResType type) {
    if (!init()) {
        return false;
    }
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    m_normal.load(name, type);
    // Only the normal image decides the size; the pressed and disabled ones are drawn at whatever
    // size the button has.
    adaptSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    m_pressed.load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    m_disabled.load(name, type);
}

Text* Button::getTitleRenderer() {
    if (!m_title) {
        m_title = Text::create("", "", 24);
        m_title->setTextHorizontalAlignment(TextHAlign::CENTER);
        m_title->setTextVerticalAlignment(TextVAlign::CENTER);
        addChild(m_title, TITLE_Z_ORDER);
        centreTitle();
    }
    return m_title;
}

void Button::setTitleText(const std::string& text) {
    getTitleRenderer()->setString(text);
}

std::string Button::getTitleText() const {
    return m_title ? m_title->getString() : "";
}

void Button::setTitleFontName(const std::string& name) {
    getTitleRenderer()->setFontName(name);
}

std::string Button::getTitleFontName() const {
    return m_title ? m_title->getFontName() : "";
}

void Button::setTitleFontSize(float size) {
    getTitleRenderer()->setFontSize(size);
}

float Button::getTitleFontSize() const {
    // Without a title this reports 24, the size getTitleRenderer would create it with.
    return m_title ? m_title->getFontSize() : 24;
}

void Button::setTitleColor(const Color3B& color) {
    Text* title = getTitleRenderer();
    // Color3B has no alpha, so the title's current one is carried over.
    Color4B current = title->getTextColor();
    title->setTextColor(Color4B(color, current.a));
}

void Button::setPressedActionEnabled(bool enabled) {
    // The scale must be restored here if the button is held down, since onPressStateChanged
    // returns early once the action is off.
    if (!enabled && m_zoomed) {
        Widget::setScaleX(m_restScaleX);
        Widget::setScaleY(m_restScaleY);
        m_zoomed = false;
    }
    m_pressedAction = enabled;
}

void Button::setScale9Enabled(bool enabled) {
    m_scale9 = enabled;
    // Otherwise adaptSize would put the image's own size back over the stretched one. Turning
    // scale9 off does not turn the adapting on again.
    if (enabled) {
        m_ignoreSize = false;
    }
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    centreTitle();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

void Button::adaptSize() {
    // Does nothing until the normal image is loaded, so the button keeps its present size.
    if (m_ignoreSize && m_normal.isLoaded()) {
        setContentSize(m_normal.getOriginalSize());
    }
}

void Button::centreTitle() {
    if (m_title) {
        m_title->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    }
}

void Button::onPressStateChanged() {
    if (!m_pressedAction) {
        return;
    }
    bool zoom = isHighlighted() && isEnabled();
    // m_zoomed makes repeated notifications harmless: the rest scale is taken once per press,
    // never from an enlarged button. With m_zoomScale at 0.1, a rest scale of 2 becomes 2.2 and
    // returns to exactly 2 on release.
    if (zoom && !m_zoomed) {
        m_restScaleX = getScaleX();
        m_restScaleY = getScaleY();
        Widget::setScaleX(m_restScaleX * (1 + m_zoomScale));
        Widget::setScaleY(m_restScaleY * (1 + m_zoomScale));
        m_zoomed = true;
    } else if (!zoom && m_zoomed) {
        Widget::setScaleX(m_restScaleX);
        Widget::setScaleY(m_restScaleY);
        m_zoomed = false;
    }
}

const WidgetImage& Button::currentImage() const {
    // Being disabled or not bright takes precedence over being pressed. A missing disabled or
    // pressed image falls back to the normal one, so a button with a single image still draws in
    // each state.
    if (!isEnabled() || !isBright()) {
        return m_disabled.isLoaded() ? m_disabled : m_normal;
    }
    if (isHighlighted() && m_pressed.isLoaded()) {
        return m_pressed;
    }
    return m_normal;
}

void Button::draw(Renderer& renderer, const AffineTransform& transform) {
    currentImage().draw(renderer, transform, getContentSize(),
                        Color4B(getDisplayedColor(), getDisplayedOpacity()), m_scale9, m_capInsets);
}

} // namespace engine::ui
