#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Touch;
} // namespace engine

namespace engine::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

// Where a widget's image comes from: an image file, or a frame of a loaded sprite sheet.
enum class TextureResType { LOCAL, PLIST };

// Base of the UI widgets. A touch-enabled widget has its own one-by-one touch listener at
// scene-graph priority that claims touches inside its content rectangle (hit test in world
// space) and swallows them. While a touch that began on it is inside, the widget is pressed
// ("highlighted"); releasing inside is a click. Disabled, hidden or clipped-away widgets
// take no touches. Touch events are also offered to the enclosing widgets, so that a scroll
// view can take over a drag that began on one of its buttons.
class Widget : public Node {
public:
    Widget() = default;
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }

    // A disabled widget takes no touches; its look follows `setBright`.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Bright = normal look; not bright = the disabled look (buttons show their disabled image).
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // Pressed state while a touch is held on it.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }

    // True when `worldPoint` lies in the content rectangle and inside every clipping
    // ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when this widget and all its ancestors are visible.
    bool isVisibleInTree() const;

    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    // When false, the content size is set by hand and not taken from the widget's image or
    // text; when true (the default for texts and images) it follows the content.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }

    // A child widget's touch event, offered to the enclosing widgets; the default hands it
    // further up. Scroll views override it to scroll.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Ends the current press without a click (a scroll view took the drag over).
    void cancelPress();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Called when the pressed, enabled or bright state changes.
    virtual void onPressStateChanged() {}
    Widget* getParentWidget() const;

    bool m_ignoreSize = false;

private:
    void registerListener();
    void unregisterListener();
    void propagate(TouchEventType type, Touch* touch);

    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_pressCancelled = false;
    RefPtr<EventListenerTouchOneByOne> m_listener;
    bool m_listenerRegistered = false;
    ClickCallback m_clickCallback;
    TouchCallback m_touchCallback;
    Vec2 m_touchBeganPosition, m_touchMovePosition, m_touchEndPosition;
};

} // namespace engine::ui
