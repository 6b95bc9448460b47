/*
 * Moves one child Layout, m_inner, behind a clipped window, by touch or by a timed scroll. Touches
 * arrive through the widget's own handlers or through interceptTouchEvent, and both feed
 * handleBegan, handleMoved and handleEnded, which share m_tracking, m_dragging and m_velocity. A
 * release may hand over to startAutoScroll, whose state update advances until its time is up; a
 * new touch or a jump stops it. In range, the container's position is zero or negative: y is
 * lowest when the top of the content shows and 0 when the bottom does.
 */
#include "engine/ui/ScrollView.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float INERTIA_TIME = 0.5f;
constexpr float INERTIA_FACTOR = 0.2f; // seconds of the release speed travelled after a flick
constexpr float INERTIA_MIN_SPEED = 100;
constexpr float BOUNCE_RESISTANCE = 0.5f; // share of a drag applied past an end
constexpr double FLICK_WINDOW = 0.1;      // a pause longer than this before release: no flick
} // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    m_inner = Layout::create();
    // The qualified call is needed: this class's own addChild would put m_inner into itself.
    Layout::addChild(m_inner, 0, -1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child) {
    addChild(child, child->getLocalZOrder());
}

void ScrollView::addChild(Node* child, int localZOrder) {
    m_inner->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    m_inner->addChild(child, localZOrder, name);
}

void ScrollView::removeAllChildren() {
    m_inner->removeAllChildren();
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // m_inner is null until init creates it. Afterwards the container's own size is applied again,
    // which grows it to a larger view if needed and brings its position back into range.
    if (m_inner) {
        setInnerContainerSize(m_inner->getContentSize());
    }
}

const Size& ScrollView::getInnerContainerSize() const {
    return m_inner->getContentSize();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the top edge where it was, so the top of the content stays in view; a new
    // container starts with its top at the view's top.
    float oldHeight = m_inner->getContentSize().height;
    // With a view 300 high and a container 300 high at y 0, the top is at 300. Growing the
    // container to 1000 puts it at y -700, so the same top edge shows.
    float oldTop = oldHeight > 0 ? m_inner->getPositionY() + oldHeight : view.height;
    m_inner->setContentSize(inner);
    m_inner->setPosition(clampPosition(Vec2(m_inner->getPositionX(), oldTop - inner.height)));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    m_inner->setPosition(position);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return m_inner->getPosition();
}

Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = m_inner->getContentSize();
    // A view of 300 and a container of 1000 give -700. The cap at 0 keeps low from exceeding high,
    // which std::clamp requires.
    return Vec2(std::min(0.0f, view.width - inner.width),
                std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    Vec2 low = minPosition();
    return Vec2(std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f));
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    float low = minPosition().y;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // Vertical percentages run against y: with low at -700, 0 percent gives -700, 25 gives -525
    // and 100 gives 0.
    m_inner->setPositionY(low - low * p);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    float low = minPosition().x;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    m_inner->setPositionX(low * p);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    float low = minPosition().y;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2(m_inner->getPositionX(), low - low * p), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    float low = minPosition().x;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll(Vec2(low * p, m_inner->getPositionY()), time, attenuated);
}

float ScrollView::getScrolledPercentVertical() const {
    float low = minPosition().y;
    // Zero means there is nothing to scroll, and it would be a division by zero. Otherwise this
    // inverts the jump: y -525 with low -700 gives 25.
    return low == 0 ? 0 : (low - m_inner->getPositionY()) / low * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float low = minPosition().x;
    return low == 0 ? 0 : m_inner->getPositionX() / low * 100.0f;
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    // A time of zero or less moves at once, which also keeps update from dividing by zero.
    if (time <= 0) {
        stopAutoScroll();
        m_inner->setPosition(target);
        return;
    }
    m_autoScrolling = true;
    m_autoStart = m_inner->getPosition();
    m_autoTarget = target;
    m_autoTime = time;
    m_autoElapsed = 0;
    m_autoAttenuated = attenuated;
}

void ScrollView::stopAutoScroll() {
    m_autoScrolling = false;
}

void ScrollView::update(float dt) {
    if (!m_autoScrolling) {
        return;
    }
    m_autoElapsed += dt;
    // Capped at 1 so that a long frame lands on the target instead of beyond it.
    float t = std::min(1.0f, m_autoElapsed / m_autoTime);
    float eased = m_autoAttenuated ? easing::quadOut(t) : t;
    m_inner->setPosition(m_autoStart + (m_autoTarget - m_autoStart) * eased);
    if (t >= 1) {
        m_autoScrolling = false;
    }
}

void ScrollView::handleBegan(const Vec2& location) {
    // A touch catches content that is still gliding or springing back; handleEnded starts the
    // spring again if it is let go past an end.
    stopAutoScroll();
    m_tracking = true;
    m_dragging = false;
    m_touchStart = m_lastTouch = location;
    m_velocity = Vec2::ZERO;
    m_lastMoveTime = Director::getInstance()->getTotalTime();
}

void ScrollView::handleMoved(const Vec2& location) {
    if (!m_tracking) {
        return;
    }
    // Distance is measured from the first touch, and m_lastTouch stays there until the drag
    // starts. A first move of 12 units therefore shifts the content by the full 12, while one of
    // exactly 10 does nothing.
    if (!m_dragging && location.distance(m_touchStart) <= DRAG_THRESHOLD) {
        return;
    }
    m_dragging = true;
    Vec2 delta = location - m_lastTouch;
    m_lastTouch = location;
    if (m_direction == Direction::VERTICAL) {
        delta.x = 0;
    } else if (m_direction == Direction::HORIZONTAL) {
        delta.y = 0;
    } else if (m_direction == Direction::NONE) {
        delta = Vec2::ZERO;
    }
    Vec2 position = m_inner->getPosition();
    Vec2 next = position + delta;
    Vec2 clamped = clampPosition(next);
    if (m_bounce) {
        // Past an end the content follows the finger at half speed.
        if (next.x != clamped.x) {
            // Worked out again from the old position, so the whole step is halved once it would
            // end outside: a drag of 20 moves the content 10.
            next.x = position.x + delta.x * BOUNCE_RESISTANCE;
        }
        if (next.y != clamped.y) {
            next.y = position.y + delta.y * BOUNCE_RESISTANCE;
        }
    } else {
        next = clamped;
    }
    m_inner->setPosition(next);

    double now = Director::getInstance()->getTotalTime();
    // The floor of one sixtieth of a second prevents division by zero and huge speeds when moves
    // come close together: 5 units in a millisecond count as 300 per second, not 5000.
    double elapsed = std::max(now - m_lastMoveTime, 1.0 / 60.0);
    m_velocity = delta / static_cast<float>(elapsed);
    m_lastMoveTime = now;
}

void ScrollView::handleEnded() {
    if (!m_tracking) {
        return;
    }
    m_tracking = false;
    bool dragged = m_dragging;
    m_dragging = false;
    Vec2 position = m_inner->getPosition();
    Vec2 clamped = clampPosition(position);
    // Springing back comes before inertia, so a flick released past an end returns to that end. It
    // also applies when the touch never became a drag.
    if (!(clamped == position)) {
        startAutoScroll(clamped, BOUNCE_BACK_TIME, true);
        return;
    }
    // m_velocity keeps the value of the last move while the finger rests, so its age decides
    // whether it still counts as a flick.
    double sinceMove = Director::getInstance()->getTotalTime() - m_lastMoveTime;
    if (dragged && m_inertia && sinceMove <= FLICK_WINDOW &&
        m_velocity.length() >= INERTIA_MIN_SPEED) {
        // A release at 500 units per second aims 100 units further on, cut off at the ends. If
        // that leaves the content where it is, no scroll starts.
        Vec2 target = clampPosition(position + m_velocity * INERTIA_FACTOR);
        if (!(target == position)) {
            startAutoScroll(target, INERTIA_TIME, true);
        }
    }
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN:
        handleBegan(touch->getLocation());
        break;
    case TouchEventType::MOVED:
        handleMoved(touch->getLocation());
        // Runs on every move of a drag, not just the one that crosses the threshold.
        if (m_dragging && sender != this) {
            sender->cancelPress();
        }
        break;
    case TouchEventType::ENDED:
    // A cancelled touch ends like a release, so content pulled past an end still springs back.
    case TouchEventType::CANCELED:
        handleEnded();
        break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // When Layout refuses the touch, tracking is not started here; without tracking, handleMoved
    // and handleEnded return at once.
    if (!Layout::onTouchBegan(touch)) {
        return false;
    }
    handleBegan(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Layout::onTouchMoved(touch);
    handleMoved(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch) {
    Layout::onTouchEnded(touch);
    handleEnded();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Layout::onTouchCancelled(touch);
    handleEnded();
}

} // namespace engine::ui
