#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A picture from a file or a sprite-sheet frame. Its content size is the picture's size
// unless it is resized by hand (`ignoreContentAdaptWithSize(false)` then `setContentSize`),
// in which case the picture is stretched, or drawn as a nine-slice with scale-9 on.
class ImageView : public Widget {
public:
    ImageView() = default;
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& name, TextureResType type);

    // False when the picture cannot be found; the widget then shows nothing.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return m_image.getName(); }
    TextureResType getTextureType() const { return m_image.getType(); }
    bool hasTexture() const { return m_image.isLoaded(); }
    Size getVirtualRendererSize() const { return m_image.getOriginalSize(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    // Cap insets in pixels of the picture: (left, top, centre width, centre height).
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void adaptSize();

    WidgetImage m_image;
    bool m_scale9 = false;
    Rect m_capInsets;
};

} // namespace engine::ui
