#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

// Owns the running actions and advances them once per frame. Actions added during a frame
// start advancing in the next frame.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool paused;
        bool removed;
    };
    // Visits running and pending entries alike.
    template <class Fn> void forEachEntry(Fn fn) {
        for (auto* list : {&m_entries, &m_pending}) {
            for (Entry& entry : *list) {
                fn(entry);
            }
        }
    }
    void setTargetPaused(Node* target, bool paused);
    void markRemoved(Entry& entry);
    void compact();

    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    bool m_updating = false;
};

} // namespace engine
