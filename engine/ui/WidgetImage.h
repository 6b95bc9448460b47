#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Renderer;
}

namespace engine::ui {

// The picture of an image widget: an image file or a sprite-sheet frame, drawn stretched to a
// box or as a nine-slice ("scale-9") with cap insets that keep the corners unscaled.
class WidgetImage {
public:
    // Loads the picture; false (and the texture or frame cache's log line) when missing, in
    // which case the previous picture is dropped.
    bool load(const std::string& name, TextureResType type);
    void clear();
    bool isLoaded() const { return static_cast<bool>(m_frame); }
    const std::string& getName() const { return m_name; }
    TextureResType getType() const { return m_type; }
    // The picture's own (untrimmed) size.
    Size getOriginalSize() const;
    SpriteFrame* getFrame() const { return m_frame.get(); }

    // Draws into the box (0, 0, size) of `transform`'s space. `visible` < 1 shows only a
    // part of the box from the left (or right when `fromRight`), as a loading bar does.
    void draw(Renderer& renderer, const AffineTransform& transform, const Size& size,
              const Color4B& color, bool scale9, const Rect& capInsets, float visible = 1,
              bool fromRight = false) const;

private:
    void drawPart(Renderer& renderer, const AffineTransform& transform, const Rect& source,
                  const Rect& target, const Color4B& color) const;

    RefPtr<SpriteFrame> m_frame;
    std::string m_name;
    TextureResType m_type = TextureResType::LOCAL;
};

} // namespace engine::ui
