#pragma once

#include "engine/base/SmallVector.h"
#include "engine/base/TargetTable.h"

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class ActionInterval;
class Node;

// Owns the running actions and advances them once per frame. Actions added during a frame
// start advancing in the next frame.
//
// Actions are kept per target, so adding, pausing and removing cost what the node runs, not
// what the scene runs. A frame visits targets in the order they were first given an action,
// each target's actions in the order added.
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
    std::size_t getNumberOfRunningActions() const { return m_running; }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        // A RepeatForever's inner action: the frame steps it directly, so the repeat itself
        // is read from memory only when the inner action ends.
        ActionInterval* repeated;
        // The interval action its last step reached (a sequence's running child; at first
        // the action itself): asked for from memory ahead of the next step. A hint only,
        // never read through.
        const Action* stepped;
        bool paused;
        bool removed;
    };
    // An action taken out, with the target it retained.
    struct Released {
        Action* action;
        Node* target;
    };
    struct TargetActions {
        Node* target = nullptr;
        SmallVector<Entry, 4> actions; // most nodes run a few: kept in the record itself
        std::vector<Entry> pending;    // added during the running frame
        bool touched = false;          // listed in m_touched
    };
    // Visits a target's running and pending entries alike.
    template <class Fn> static void forEachEntry(TargetActions& actions, Fn fn) {
        for (Entry& entry : actions.actions) {
            fn(entry);
        }
        for (Entry& entry : actions.pending) {
            fn(entry);
        }
    }
    TargetActions* actionsOf(const Node* target) const;
    void markRemoved(Entry& entry);
    // Frees the target's removed entries now, or after the frame when one is running.
    void settle(TargetActions& actions);
    // Takes removed entries out (into `released`) and merges pending ones.
    void tidy(TargetActions& actions, std::vector<Released>& released);
    static void release(std::vector<Released>& released);

    TargetTable<Node*, TargetActions> m_targets;
    std::vector<Node*> m_touched; // targets to tidy after the frame
    std::size_t m_running = 0;    // entries not removed
    bool m_updating = false;
};

} // namespace engine
