#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/LinePool.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

// A node of the scene tree. Children are kept sorted by local z-order; ties keep the order in
// which they were added. A node owns (retains) its children. Positions are in the parent's
// space; the anchor point is a fraction of the content size.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A frame's actions set the fields at the node's front: each node (up to four lines) lies
    // on cache lines of its own. A delete passes the size of the node's own class.
    static void* operator new(std::size_t bytes) { return LinePool::allocate(bytes); }
    static void operator delete(void* node, std::size_t bytes) { LinePool::release(node, bytes); }

    Node();
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // -- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes this node from its parent; with `cleanup` its actions and schedules stop.
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);

    Node* getParent() const { return m_parent; }
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    // Direct children only; the first match in drawing order.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

    // -- geometry. Plain setters (actions call them every frame); subclasses that must react
    // to a change use the on...Changed hooks.
    void setPosition(const Vec2& position) { m_position = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    const Size& getContentSize() const { return m_contentSize; }
    // When set (layers, scenes) the anchor does not move the node's origin.
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float sx) { m_scaleX = sx; }
    void setScaleY(float sy) { m_scaleY = sy; }
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Rotation in degrees, clockwise.
    void setRotation(float degrees) { m_rotation = degrees; }
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // -- colour and opacity; with cascading on, children multiply in this node's values.
    void setOpacity(std::uint8_t opacity) {
        m_opacity = opacity;
        updateDisplayedOpacity(m_parent && m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity
                                                                      : 255);
    }
    std::uint8_t getOpacity() const { return m_opacity; }
    std::uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    void setColor(const Color3B& color) {
        m_color = color;
        updateDisplayedColor(m_parent && m_parent->m_cascadeColor ? m_parent->m_displayedColor
                                                                  : Color3B::WHITE);
    }
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void updateDisplayedOpacity(std::uint8_t parentOpacity) {
        // Most parents do not cascade (255): no multiply on a fade's every step.
        m_displayedOpacity = parentOpacity == 255
                                 ? m_opacity
                                 : static_cast<std::uint8_t>(m_opacity * parentOpacity / 255);
        if (m_cascadeOpacity) {
            cascadeOpacity();
        }
    }
    void updateDisplayedColor(const Color3B& parentColor) {
        m_displayedColor = {static_cast<std::uint8_t>(m_color.r * parentColor.r / 255),
                            static_cast<std::uint8_t>(m_color.g * parentColor.g / 255),
                            static_cast<std::uint8_t>(m_color.b * parentColor.b / 255)};
        if (m_cascadeColor) {
            cascadeColor();
        }
    }

    // -- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    // Content rectangle in the parent's space (axis-aligned).
    Rect getBoundingBox() const;
    // The node's position converted to world space through its parent.
    Vec2 getWorldPosition() const;

    // -- actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // -- schedules (run while the node is in the running scene, or paused until then)
    void scheduleUpdate();
    void unscheduleUpdate();
    // Repeating call-back `key`: first after `delay`, then every `interval` seconds, `repeat`
    // further times (REPEAT_FOREVER for ever). Re-scheduling a key updates its timing.
    void schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    virtual void update(float dt) {}

    // -- lifecycle: onEnter when the node joins the running scene, onExit when it leaves.
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // -- drawing: visit sorts children and draws them around this node's own draw.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       std::uint8_t parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}

    // Traverses the tree in drawing order (back to front), as `visit` would; hidden subtrees
    // are skipped unless `includeHidden`.
    void walkInDrawOrder(const std::function<void(Node*)>& visitor, bool includeHidden = false);

    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // Order in which the node was added to its parent; breaks z-order ties.
    std::uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

protected:
    void sortChildrenIfNeeded() const;

private:
    void cascadeOpacity();
    void cascadeColor();
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    // What running actions set every frame lies together at the front, in one or two cache
    // lines: a frame over many nodes reads little else of them.
    Node* m_parent = nullptr;
    Vec2 m_position;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    std::uint8_t m_opacity = 255, m_displayedOpacity = 255;
    Color3B m_color, m_displayedColor;
    bool m_cascadeOpacity = false, m_cascadeColor = false;
    bool m_visible = true;

    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    int m_localZOrder = 0;
    std::uint64_t m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;

    Vec2 m_anchorPoint;
    Size m_contentSize;
    bool m_ignoreAnchor = false;

    bool m_running = false;
    void* m_userData = nullptr;
};

} // namespace engine
