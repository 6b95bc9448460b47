/*
 * Gives a node touch handling: a listener owned by the widget forwards touches to its four touch
 * handlers, which keep the pressed state and run the user callbacks. The listener is with the
 * dispatcher while the widget is both running and touch-enabled, so setTouchEnabled, onEnter,
 * onExit and cleanup all go through the same register and unregister pair. Each handler first
 * offers the event to the enclosing widgets, and an ancestor may answer by calling cancelPress,
 * which turns the coming release into a cancel instead of a click.
 */
#include "engine/ui/Widget.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The listener's callbacks capture a raw this, so they are swapped for empty ones before the
// widget's memory goes away.
Widget::~Widget() {
    if (m_listener) {
        // The dispatcher may still hold the listener for a touch in progress.
        m_listener->onTouchBegan = [](Touch*) { return false; };
        m_listener->onTouchMoved = [](Touch*) {};
        m_listener->onTouchEnded = [](Touch*) {};
        m_listener->onTouchCancelled = [](Touch*) {};
        unregisterListener();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (enabled) {
        // Created on first use and kept when touch is switched off, so enabling again reuses the
        // same listener and callbacks.
        if (!m_listener) {
            m_listener = EventListenerTouchOneByOne::create();
            m_listener->setSwallowTouches(m_swallowTouches);
            m_listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
            m_listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
            m_listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
            m_listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
        }
        // A widget that is not running yet is registered by onEnter instead.
        if (isRunning()) {
            registerListener();
        }
    } else {
        unregisterListener();
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_listener) {
        m_listener->setSwallowTouches(swallow);
    }
}

void Widget::registerListener() {
    // The flag keeps repeated calls from adding the same listener twice.
    if (m_listener && !m_listenerRegistered) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            m_listener.get(), this);
        m_listenerRegistered = true;
    }
}

void Widget::unregisterListener() {
    if (m_listener && m_listenerRegistered) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener.get());
        m_listenerRegistered = false;
    }
}

void Widget::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) {
        registerListener();
    }
}

void Widget::onExit() {
    unregisterListener();
    m_highlighted = false;
    Node::onExit();
}

void Widget::cleanup() {
    // The node's clean-up drops its listeners; it comes back when the widget re-enters.
    unregisterListener();
    Node::cleanup();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (!enabled) {
        // Cleared directly because setBright below reports the change, which gives one
        // onPressStateChanged call instead of two.
        m_highlighted = false;
    }
    setBright(enabled);
}

// Notifies even when the value is unchanged; setEnabled relies on this to announce the highlight
// it has just cleared.
void Widget::setBright(bool bright) {
    m_bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) {
        return;
    }
    m_highlighted = highlighted;
    onPressStateChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
}

bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    Rect box(0, 0, getContentSize().width, getContentSize().height);
    if (!box.containsPoint(local)) {
        return false;
    }
    // Being inside the own box is not enough: a point in a part that a clipping layout cuts off
    // must miss, so each clipping ancestor tests the point in its own space.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        auto* layout = dynamic_cast<const Layout*>(node);
        if (layout && layout->isClippingEnabled()) {
            Vec2 inLayout = layout->convertToNodeSpace(worldPoint);
            Rect clip(0, 0, layout->getContentSize().width, layout->getContentSize().height);
            if (!clip.containsPoint(inLayout)) {
                return false;
            }
        }
    }
    return true;
}

Widget* Widget::getParentWidget() const {
    // Plain nodes between two widgets are skipped, so the result may be several levels up.
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            return widget;
        }
    }
    return nullptr;
}

// The original sender is passed on unchanged, so a distant ancestor still learns which widget was
// touched and can call cancelPress on it.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getParentWidget()) {
        parent->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (Widget* parent = getParentWidget()) {
        parent->interceptTouchEvent(type, this, touch);
    }
}

void Widget::cancelPress() {
    // Stays set until the touch ends or a new one begins; without it the next move inside the box
    // would highlight the widget again.
    m_pressCancelled = true;
    setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!m_touchEnabled || !m_enabled || !isRunning() || !isVisibleInTree()) {
        return false;
    }
    m_touchBeganPosition = touch->getLocation();
    if (!hitTest(m_touchBeganPosition)) {
        return false;
    }
    // The ancestors and callbacks below may remove this widget from the scene; the extra reference
    // keeps it alive until the handler returns.
    RefPtr<Widget> keep(this);
    m_pressCancelled = false;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    if (m_touchCallback) {
        m_touchCallback(this, TouchEventType::BEGAN);
    }
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    m_touchMovePosition = touch->getLocation();
    propagate(TouchEventType::MOVED, touch);
    if (!m_pressCancelled) {
        // The highlight follows the finger: sliding off the widget drops it and sliding back
        // restores it, so the release can still click.
        setHighlighted(hitTest(m_touchMovePosition));
    }
    if (m_touchCallback) {
        m_touchCallback(this, TouchEventType::MOVED);
    }
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    m_touchEndPosition = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // Read after propagate, so that a cancelPress made by an ancestor counts, and before
    // setHighlighted clears the flag. The enabled test covers a widget disabled during the press,
    // since a later move can highlight it again.
    bool clicked = m_highlighted && !m_pressCancelled && m_enabled;
    setHighlighted(false);
    m_pressCancelled = false;
    if (clicked) {
        if (m_touchCallback) {
            m_touchCallback(this, TouchEventType::ENDED);
        }
        if (m_clickCallback) {
            m_clickCallback(this);
        }
    } else if (m_touchCallback) {
        // A release that is no click reaches the callback as CANCELED, although the ancestors were
        // sent ENDED.
        m_touchCallback(this, TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    m_pressCancelled = false;
    if (m_touchCallback) {
        m_touchCallback(this, TouchEventType::CANCELED);
    }
}

} // namespace engine::ui
