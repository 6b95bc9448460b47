#pragma once

#include "engine/base/Geometry.h"

namespace engine::sdl {

// Maps design space (origin bottom-left, y up) onto the window's pixels (origin top-left,
// y down) with one scale for both axes, so nothing is ever stretched. When the design aspect
// differs from the window's, the picture is centred (to a whole pixel) and the rest of the
// window stays empty.
class DesignViewport {
public:
    DesignViewport() = default;
    DesignViewport(const Size& design, const Size& pixels) { set(design, pixels); }

    void set(const Size& design, const Size& pixels);

    const Size& designSize() const { return m_design; }
    const Size& pixelSize() const { return m_pixels; }
    // Pixels per design unit.
    float scale() const { return m_scale; }
    // Top-left pixel of the design area.
    const Vec2& offset() const { return m_offset; }
    // The design area in pixels (x, y, width, height with y down).
    Rect pixelArea() const;

    Vec2 toPixel(const Vec2& design) const {
        return {m_offset.x + design.x * m_scale,
                m_offset.y + (m_design.height - design.y) * m_scale};
    }
    Vec2 toDesign(const Vec2& pixel) const {
        return {(pixel.x - m_offset.x) / m_scale,
                m_design.height - (pixel.y - m_offset.y) / m_scale};
    }

    // The design height that fills a window of `pixels` at `designWidth` units across.
    static float designHeightFor(float designWidth, const Size& pixels);

private:
    Size m_design{720, 1280};
    Size m_pixels{720, 1280};
    float m_scale = 1;
    Vec2 m_offset;
};

} // namespace engine::sdl
