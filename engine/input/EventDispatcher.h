#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/EventListener.h"

#include <map>
#include <vector>

namespace engine {

class Node;
class Touch;

// Delivers touches and keys to listeners. Listeners tied to a node go by drawing order: the
// node drawn last (on top) is asked first; only nodes in the running scene take part. Listeners
// with a fixed priority come after the scene-graph ones, lowest priority first.
class EventDispatcher {
public:
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    bool hasListenersForTarget(const Node* node) const;

    // Input from the host or from tests, in design coordinates.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

private:
    std::vector<EventListener*> orderedListeners(EventListener::Type type) const;
    void finishTouch(int id, const Vec2& location, bool cancelled);

    struct ActiveTouch {
        Touch* touch = nullptr;
        std::vector<EventListenerTouchOneByOne*> claimers; // retained
    };

    std::vector<EventListener*> m_listeners; // retained
    std::map<int, ActiveTouch> m_touches;
};

} // namespace engine
