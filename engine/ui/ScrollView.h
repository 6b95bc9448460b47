#pragma once

#include "engine/ui/Layout.h"

namespace engine::ui {

// A clipped window onto a larger inner container that the player drags. Children added to
// the scroll view go into the inner container. Vertical percentages run from 0 at the top to
// 100 at the bottom, horizontal ones from 0 at the left to 100 at the right. With bounce on,
// a drag may pull the content past its ends and it springs back on release; with bounce off
// the content stops at its ends. A drag that begins on a button inside takes over from the
// button once it has moved more than a few units.
class ScrollView : public Layout {
public:
    ScrollView() = default;
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static constexpr float DRAG_THRESHOLD = 10; // design units before a drag counts
    static constexpr float BOUNCE_BACK_TIME = 0.3f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    bool isBounceEnabled() const { return m_bounce; }
    // Inertia after a flick.
    void setInertiaScrollEnabled(bool enabled) { m_inertia = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertia; }

    Layout* getInnerContainer() const { return m_inner; }
    // Never smaller than the view; the content keeps its top-left corner in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    // Scrolls there in `time` seconds; `attenuated` eases out (fast start, gentle stop),
    // otherwise the speed is even.
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
    void scrollToBottom(float time, bool attenuated) {
        scrollToPercentVertical(100, time, attenuated);
    }
    void stopAutoScroll();
    bool isAutoScrolling() const { return m_autoScrolling; }
    bool isDragging() const { return m_dragging; }

    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;

    void setContentSize(const Size& size) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void update(float dt) override;

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    // Lowest and highest inner positions that keep the view covered.
    Vec2 minPosition() const;
    Vec2 maxPosition() const { return Vec2::ZERO; }
    Vec2 clampPosition(const Vec2& position) const;
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void handleBegan(const Vec2& location);
    void handleMoved(const Vec2& location);
    void handleEnded();

    Layout* m_inner = nullptr; // child
    Direction m_direction = Direction::VERTICAL;
    bool m_bounce = false;
    bool m_inertia = true;

    bool m_tracking = false;
    bool m_dragging = false;
    Vec2 m_touchStart, m_lastTouch;
    Vec2 m_velocity; // design units per second, from the last moves
    double m_lastMoveTime = 0;

    bool m_autoScrolling = false;
    Vec2 m_autoStart, m_autoTarget;
    float m_autoTime = 0, m_autoElapsed = 0;
    bool m_autoAttenuated = false;
};

} // namespace engine::ui
