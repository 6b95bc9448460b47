/*
 * Implements the scene tree: a parent holds a counted reference to each child and passes
 * transforms, running state and, where cascading is on, opacity and colour down to it. The child
 * list is sorted lazily, with changes setting a dirty flag that is resolved before ordered reads
 * and drawing. Removal takes a child out of the list, exits it if running, cleans it up if asked
 * and releases it last. Actions and schedules live in the Director's managers with the node as
 * their target, paused while the node is not running.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {

namespace {
std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    // Grows with each insertion and breaks ties between children of equal z-order.
    return ++counter;
}

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
} // namespace

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    // A node dropped while still scheduled must never be called again.
    scheduler()->unscheduleAllForTarget(this);
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : m_children) {
        // A child held elsewhere outlives this node, and its parent pointer would otherwise
        // dangle.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
}

// -- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // A null child must not be read for its z-order; insertChild then ignores it.
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        // Set before insertion, because inserting into a running node calls the child's onEnter,
        // which may already look at the tag.
        child->m_tag = tag;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->m_name = name;
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // A child that still has a parent is left where it is; moving it means removing it from the
    // old parent first.
    if (!child || child == this || child->m_parent) {
        return;
    }
    // Balanced by the release in detachChild or in the destructor.
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    // A fresh number on each insertion puts a child that is added again behind its equals in
    // z-order, so it is drawn after them.
    child->m_orderOfArrival = nextOrderOfArrival();
    m_children.push_back(child);
    m_childrenDirty = true;
    if (m_cascadeOpacity) {
        child->updateDisplayedOpacity(m_displayedOpacity);
    }
    if (m_cascadeColor) {
        child->updateDisplayedColor(m_displayedColor);
    }
    // Comes last, so that the child's onEnter finds its parent, order and displayed colours
    // already in place.
    if (m_running) {
        child->onEnter();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        // May release the last reference to this node, so nothing here may touch a member
        // afterwards.
        m_parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    // From the back: the children added last (effects, falling pieces) are the ones most often
    // taken out again, and there the erase moves the fewest.
    auto it = std::find(m_children.rbegin(), m_children.rend(), child);
    if (it == m_children.rend()) {
        return;
    }
    // A reverse iterator's base() points one element past its own. In {A, B, C} with B found,
    // it.base() is C and next(it).base() is B, the one to erase. Erasing keeps the others in
    // order, so no new sort is needed.
    m_children.erase(std::next(it).base());
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child exits and is cleaned up while its parent pointer is still set, so its handlers can
    // reach the parent. The release must stay last, since it may delete the child.
    if (child->m_running) {
        child->onExit();
    }
    // Without cleanup the child keeps its actions and schedules, paused by onExit, and they resume
    // if it is added to a running node again.
    if (cleanup) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Empties the list before any child is told, so an onExit that adds or removes children here
    // cannot disturb the loop.
    children.swap(m_children);
    for (Node* child : children) {
        detachChild(child, cleanup);
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) {
        return;
    }
    // Children given as (z, arrival) pairs (0,5), (-1,7), (0,3) end up as (-1,7), (0,3), (0,5).
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    // Returns the live list, not a copy: adding or removing children while looping over the result
    // invalidates the loop.
    sortChildrenIfNeeded();
    return m_children;
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only, and among equal tags returns the first in sorted order, the
    // one with the lowest z-order.
    for (Node* child : getChildren()) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) {
        return;
    }
    m_localZOrder = z;
    if (m_parent) {
        // Only marks the parent's list, so several changes cost one sort. The arrival number is
        // kept: among its new equals the node is placed by when it was added.
        m_parent->m_childrenDirty = true;
    }
}

// -- colour and opacity ---------------------------------------------------------------------

void Node::cascadeOpacity() {
    for (Node* child : m_children) {
        child->updateDisplayedOpacity(m_displayedOpacity);
    }
}

void Node::cascadeColor() {
    for (Node* child : m_children) {
        child->updateDisplayedColor(m_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    m_cascadeOpacity = enabled;
    // A parent that does not cascade counts as fully opaque, hence 255.
    updateDisplayedOpacity((m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity
                                                                    : 255);
    // With cascading off, the children are handed full opacity once; otherwise they would keep the
    // value last passed down.
    if (!enabled) {
        for (Node* child : m_children) {
            child->updateDisplayedOpacity(255);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    m_cascadeColor = enabled;
    updateDisplayedColor((m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor
                                                                : Color3B::WHITE);
    // White is the neutral parent colour, so this takes back the tint the children received
    // earlier.
    if (!enabled) {
        for (Node* child : m_children) {
            child->updateDisplayedColor(Color3B::WHITE);
        }
    }
}

// -- transforms -----------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // Rotation is clockwise in degrees, as on screen with y pointing up.
    float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;
    float cosR = std::cos(radians);
    float sinR = std::sin(radians);
    Vec2 anchorInPoints(m_anchorPoint.x * m_contentSize.width,
                        m_anchorPoint.y * m_contentSize.height);
    // Scales first, then rotates. At 90 degrees cosR is 0 and sinR is -1, so the node's x axis
    // maps to (0,-1), pointing down, which is a clockwise turn.
    AffineTransform t;
    t.a = cosR * m_scaleX;
    t.b = sinR * m_scaleX;
    t.c = -sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    Vec2 origin = m_position;
    // With size 100 x 50, anchor (0.5, 0.5), scale 2 and no rotation, the anchor lies at (100, 50)
    // from the corner, so the origin is the position minus that. A node that ignores its anchor
    // has its bottom-left corner at the position.
    if (!m_ignoreAnchor) {
        // The anchor point sits at `position`.
        origin = origin - Vec2(t.a * anchorInPoints.x + t.c * anchorInPoints.y,
                               t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    }
    t.tx = origin.x;
    t.ty = origin.y;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // Each ancestor goes on the outer side, so a point passes through the node's own transform
        // first and the root's last.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getNodeToWorldTransform().inverse().apply(world);
}

Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    // The box is in the parent's space and encloses all four transformed corners: a 100 x 50 node
    // turned by 90 degrees gives 50 x 100.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}),
                       t.apply({m_contentSize.width, m_contentSize.height}),
                       t.apply({0, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 Node::getWorldPosition() const {
    // The position is expressed in the parent's space, so the parent does the conversion; using
    // this node's own transform would add the position a second time.
    return m_parent ? m_parent->convertToWorldSpace(m_position) : m_position;
}

// -- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action) {
        // The last argument starts the action paused when the node is not running; onEnter resumes
        // it.
        actionManager()->addAction(action, this, !m_running);
    }
    return action;
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// -- schedules ------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // The callback captures a bare pointer to this node, which is why the destructor has to
    // unschedule it.
    scheduler()->scheduleUpdate(this, 0, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further calls after the first.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

// -- lifecycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are handled, so a child added by some onEnter during the loop is
    // entered at once by insertChild.
    m_running = true;
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    // Copy: a child's onEnter may change the list.
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        // Skips children that another child's onEnter has already brought to the running state.
        if (!child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared first, so a child added while the subtree is exiting is not entered.
    m_running = false;
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Removes for good what onExit merely pauses, here and down through all descendants.
    actionManager()->removeAllActionsFromTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : m_children) {
        child->cleanup();
    }
}

// -- drawing --------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform,
                 std::uint8_t parentOpacity) {
    if (!m_visible) {
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    sortChildrenIfNeeded();
    std::size_t i = 0;
    // Children with negative z-order are drawn before the node itself and so lie behind it; the
    // second loop continues from the same index. With z-orders -1, 0 and 2, one child comes before
    // draw and two after.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        m_children[i]->visit(renderer, transform, m_displayedOpacity);
    }
    draw(renderer, transform);
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(renderer, transform, m_displayedOpacity);
    }
}

void Node::walkInDrawOrder(const std::function<void(Node*)>& visitor, bool includeHidden) {
    if (!m_visible && !includeHidden) {
        return;
    }
    sortChildrenIfNeeded();
    // Works on a copy, so a visitor that adds children does not upset the loops. The order matches
    // visit, from back to front.
    std::vector<Node*> children = m_children;
    std::size_t i = 0;
    for (; i < children.size() && children[i]->m_localZOrder < 0; ++i) {
        children[i]->walkInDrawOrder(visitor, includeHidden);
    }
    visitor(this);
    for (; i < children.size(); ++i) {
        children[i]->walkInDrawOrder(visitor, includeHidden);
    }
}

} // namespace engine
