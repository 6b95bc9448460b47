/*
 * Keeps the latest, previous and first position of one touch; each setTouchInfo call shifts the
 * latest position into the previous one, so getDelta gives the movement between the last two
 * calls.
 */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger (or the mouse) on the screen, in design coordinates (origin bottom-left).
class Touch : public Ref {
public:
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    void setTouchInfo(int id, const Vec2& location) {
        m_id = id;
        // The first call has no earlier position, so both are set equal and the delta is zero.
        m_previous = m_started ? m_location : location;
        m_location = location;
        if (!m_started) {
            m_start = location;
            m_started = true;
        }
    }

private:
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
    bool m_started = false;
};

} // namespace engine
