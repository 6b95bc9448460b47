#include "engine/backends/sdl/DesignViewport.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

void DesignViewport::set(const Size& design, const Size& pixels) {
    m_design = design;
    m_pixels = pixels;
    if (design.width <= 0 || design.height <= 0 || pixels.width <= 0 || pixels.height <= 0) {
        m_scale = 1;
        m_offset = Vec2::ZERO;
        return;
    }
    m_scale = std::min(pixels.width / design.width, pixels.height / design.height);
    // Centred to a whole pixel: at half a pixel every picture's edge fell between pixels, and
    // the pieces of a picture drawn in parts (panels) showed seams.
    m_offset = Vec2(std::floor((pixels.width - design.width * m_scale) * 0.5f),
                    std::floor((pixels.height - design.height * m_scale) * 0.5f));
}

Rect DesignViewport::pixelArea() const {
    return Rect(m_offset, Size(m_design.width * m_scale, m_design.height * m_scale));
}

float DesignViewport::designHeightFor(float designWidth, const Size& pixels) {
    if (pixels.width <= 0) {
        return designWidth;
    }
    return designWidth * pixels.height / pixels.width;
}

} // namespace engine::sdl
