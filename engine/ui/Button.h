#pragma once

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A touchable button: a normal, a pressed and a disabled picture (file or frame), and an
// optional title text centred on it. While pressed it shows the pressed picture (the normal
// one when it has none) and, with the pressed action on, grows by the zoom scale. A disabled
// button shows its disabled picture (else the normal one) and takes no touches.
class Button : public Widget {
public:
    Button() = default;
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalTextureName() const { return m_normal.getName(); }
    const std::string& getPressedTextureName() const { return m_pressed.getName(); }
    const std::string& getDisabledTextureName() const { return m_disabled.getName(); }
    Size getNormalTextureSize() const { return m_normal.getOriginalSize(); }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& name);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    // The title's text widget (created on first use); outline, spacing and the like go here.
    Text* getTitleRenderer();
    // True when `node` is this button's title widget: it belongs to the button, not to the
    // layout around it.
    bool isTitleRenderer(const Node* node) const { return node && node == m_title; }

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return m_pressedAction; }
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }

    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    void onPressStateChanged() override;

private:
    void adaptSize();
    void centreTitle();
    const WidgetImage& currentImage() const;

    WidgetImage m_normal, m_pressed, m_disabled;
    Text* m_title = nullptr; // child
    bool m_pressedAction = false;
    float m_zoomScale = 0.1f;
    bool m_zoomed = false;
    float m_restScaleX = 1, m_restScaleY = 1;
    bool m_scale9 = false;
    Rect m_capInsets;
};

} // namespace engine::ui
