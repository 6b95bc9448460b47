/*
 * Hands touches and key events to registered listeners. A new touch is offered to them in order,
 * and those whose began handler returns true claim it; its moves and its end then go to these
 * claimers alone, through the m_touches entry for its id. Registration and each claim hold a
 * reference of their own. Handlers may add or remove listeners in the middle of a dispatch, so
 * each dispatch works on a copy of the list, keeps its listeners retained and checks m_registered
 * before every call.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener holds one registration at a time, so adding it again changes nothing until it is
    // removed.
    if (!listener || !node || listener->m_registered) {
        return;
    }
    listener->retain();
    // The node is not retained here, yet orderedListeners reads it, so a node's listeners must be
    // removed before the node is destroyed.
    listener->m_node = node;
    listener->m_registered = true;
    m_listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->m_registered) {
        return;
    }
    listener->retain();
    // A null node marks a listener as fixed priority. Asking for, or removing, the listeners of a
    // null target therefore means all the fixed ones.
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_registered = true;
    m_listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) {
        return;
    }
    m_listeners.erase(it);
    // The listener may have claimed touches still in progress, and each claim holds a reference.
    // The registration's own reference is released last, so the listener is still alive while its
    // fields are reset.
    for (auto& [id, active] : m_touches) {
        auto& claimers = active.claimers;
        auto claimed = std::find(claimers.begin(), claimers.end(), listener);
        if (claimed != claimers.end()) {
            claimers.erase(claimed);
            listener->release();
        }
    }
    listener->m_registered = false;
    listener->m_node = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // Gathered first, because removeEventListener erases from m_listeners and would break a loop
    // over it.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : m_listeners) {
        if (listener->m_node == node) {
            doomed.push_back(listener);
        }
    }
    for (EventListener* listener : doomed) {
        removeEventListener(listener);
    }
    if (recursive && node) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = m_listeners;
    for (EventListener* listener : all) {
        removeEventListener(listener);
    }
    // Removing the listeners has already dropped their claims, so only the touch's own reference
    // is left to give up.
    for (auto& [id, active] : m_touches) {
        active.touch->release();
    }
    m_touches.clear();
}

bool EventDispatcher::hasListenersForTarget(const Node* node) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [node](const EventListener* l) { return l->m_node == node; });
}

// Lists the enabled listeners of one type in the order they are asked: those on nodes of the
// running scene, front first, then the fixed ones by rising priority. With nodes drawn A, B, C and
// fixed priorities 5 and -1, the order is C, B, A, -1, 5, so even a negative priority comes after
// the scene.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    std::vector<EventListener*> ordered;
    if (scene) {
        // Drawing order, front first: the node drawn last is asked first.
        std::unordered_map<const Node*, std::size_t> drawIndex;
        std::size_t index = 0;
        scene->walkInDrawOrder([&](Node* node) { drawIndex[node] = index++; }, true);
        std::vector<std::pair<std::size_t, EventListener*>> graph;
        for (EventListener* listener : m_listeners) {
            if (listener->m_type != type || !listener->m_node || !listener->m_enabled ||
                !listener->m_node->isRunning()) {
                continue;
            }
            // A node outside the running scene, such as the notification node, has no draw index,
            // so its listeners are left out.
            auto found = drawIndex.find(listener->m_node);
            if (found != drawIndex.end()) {
                graph.emplace_back(found->second, listener);
            }
        }
        // A stable sort, so listeners on the same node keep the order in which they were added.
        std::stable_sort(graph.begin(), graph.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [drawn, listener] : graph) {
            ordered.push_back(listener);
        }
    }
    std::vector<EventListener*> fixed;
    for (EventListener* listener : m_listeners) {
        if (listener->m_type == type && !listener->m_node && listener->m_enabled) {
            fixed.push_back(listener);
        }
    }
    std::stable_sort(fixed.begin(), fixed.end(),
                     [](const EventListener* a, const EventListener* b) {
                         return a->m_fixedPriority < b->m_fixedPriority;
                     });
    ordered.insert(ordered.end(), fixed.begin(), fixed.end());
    return ordered;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    // An id still in use means the earlier touch never got its end, so that touch is cancelled
    // before the new one starts.
    if (m_touches.count(id)) {
        finishTouch(id, location, true);
    }
    auto* touch = new Touch();
    touch->setTouchInfo(id, location);
    ActiveTouch& active = m_touches[id];
    // The entry takes over the reference that came with new; finishTouch or
    // removeAllEventListeners releases it.
    active.touch = touch;

    std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
    for (EventListener* listener : listeners) {
        listener->retain();
    }
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // A handler earlier in this touch may have removed this listener.
        if (!listener->m_registered || !listener->onTouchBegan) {
            continue;
        }
        if (listener->onTouchBegan(touch)) {
            // The handler may have ended this touch or cleared all touches, so the entry is looked
            // up again rather than reached through a reference taken before the call.
            auto found = m_touches.find(id);
            if (found == m_touches.end()) {
                break;
            }
            // A listener that removed itself in its handler gets no claim, but it can still
            // swallow the touch below.
            if (listener->m_registered) {
                listener->retain();
                found->second.claimers.push_back(listener);
            }
            // Without swallowing, the touch goes on to the next listener, so several can claim the
            // same one.
            if (listener->isSwallowTouches()) {
                break;
            }
        }
    }
    for (EventListener* listener : listeners) {
        listener->release();
    }
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    auto found = m_touches.find(id);
    if (found == m_touches.end()) {
        return;
    }
    Touch* touch = found->second.touch;
    touch->setTouchInfo(id, location);
    // A handler may finish this touch, which erases its entry and releases it, so the touch and
    // the copied claimers are held until the loop is done.
    touch->retain();
    std::vector<EventListenerTouchOneByOne*> claimers = found->second.claimers;
    for (auto* listener : claimers) {
        listener->retain();
    }
    for (auto* listener : claimers) {
        // Only registration is checked: a claimer that was disabled after the touch began still
        // gets its moves and its end.
        if (listener->m_registered && listener->onTouchMoved) {
            listener->onTouchMoved(touch);
        }
    }
    for (auto* listener : claimers) {
        listener->release();
    }
    touch->release();
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    finishTouch(id, location, false);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    finishTouch(id, location, true);
}

// Ends or cancels a touch and tells its claimers; an id with no entry is ignored, as after a touch
// that was already finished.
void EventDispatcher::finishTouch(int id, const Vec2& location, bool cancelled) {
    auto found = m_touches.find(id);
    if (found == m_touches.end()) {
        return;
    }
    // The entry goes before the handlers run, so a handler that finishes the same id finds
    // nothing. The copy takes over the references, and removeEventListener no longer sees these
    // claims, so each is released once, at the end.
    ActiveTouch active = found->second;
    m_touches.erase(found);
    active.touch->setTouchInfo(id, location);
    for (auto* listener : active.claimers) {
        if (!listener->m_registered) {
            continue;
        }
        auto& handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
        if (handler) {
            handler(active.touch);
        } else if (cancelled && listener->onTouchEnded) {
            listener->onTouchEnded(active.touch);
        }
    }
    for (auto* listener : active.claimers) {
        listener->release();
    }
    active.touch->release();
}

// Keys have no claims and nothing swallows them: every listener in the list that is still
// registered and has a handler hears the press.
void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::KEYBOARD);
    for (EventListener* listener : listeners) {
        listener->retain();
    }
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (listener->m_registered && listener->onKeyPressed) {
            listener->onKeyPressed(key);
        }
    }
    for (EventListener* listener : listeners) {
        listener->release();
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    // The list is built afresh, not kept from the press, so a listener added in between gets a
    // release without having had the press.
    std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::KEYBOARD);
    for (EventListener* listener : listeners) {
        listener->retain();
    }
    for (EventListener* base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (listener->m_registered && listener->onKeyReleased) {
            listener->onKeyReleased(key);
        }
    }
    for (EventListener* listener : listeners) {
        listener->release();
    }
}

} // namespace engine
