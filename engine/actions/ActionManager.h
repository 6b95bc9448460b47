#pragma once

#include "engine/base/SmallVector.h"
#include "engine/base/TargetTable.h"

#include <cstddef>
#include <cstdint>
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
    class Entry {
    public:
        Entry() = default;
        Entry(Action* action, ActionInterval* repeated, bool paused);

        // Removed or paused: the frame passes over it.
        bool skipped() const { return (m_repeated & FLAGS) != 0; }
        bool removed() const { return (m_repeated & REMOVED) != 0; }
        void setRemoved() { m_repeated |= REMOVED; }
        void setPaused(bool paused) {
            m_repeated = paused ? m_repeated | PAUSED : m_repeated & ~PAUSED;
        }
        // A RepeatForever's inner action (null for other actions): the frame steps it
        // directly, so the repeat itself is read from memory only when the inner action ends.
        ActionInterval* repeated() const {
            return reinterpret_cast<ActionInterval*>(m_repeated & ~FLAGS);
        }

        Action* action;
        // The interval action its last step reached (a sequence's running child; at first the
        // action itself), asked for from memory ahead of the next step: a hint only, never
        // read through.
        const Action* stepped;

    private:
        static constexpr std::uintptr_t PAUSED = 1, REMOVED = 2, FLAGS = PAUSED | REMOVED;
        // The inner action's address, with the entry's flags in its two low bits (actions are
        // aligned to 8 bytes): the frame reads both at once, and an entry is three words.
        std::uintptr_t m_repeated;
    };
    // An action taken out, with the target it retained.
    struct Released {
        Action* action;
        Node* target;
    };
    // One target's actions: two cache lines with up to four entries.
    struct TargetActions {
        Node* target = nullptr;
        SmallVector<Entry, 4> actions; // most nodes run a few: kept in the record itself
        bool touched = false;          // listed in m_touched
    };
    static_assert(sizeof(TargetActions) <= 128, "a frame reads each record whole: two lines");
    // An action added during the running frame, kept apart so that no target's entries move
    // while the frame steps them; it joins its target's after the frame.
    struct Pending {
        Node* target;
        Entry entry;
    };
    TargetActions* actionsOf(const Node* target) const;
    // Visits the target's entries, then those added for it during the running frame.
    template <class Fn> void forEachEntryOf(const Node* target, Fn fn);
    void markRemoved(Entry& entry);
    // Frees the target's removed entries now, or after the frame when one is running.
    void settle(TargetActions& actions);
    // Takes removed entries out (into `released`).
    void tidy(TargetActions& actions, std::vector<Released>& released);
    // After the frame: the pending entries join their targets, the removed ones are taken out.
    void settleFrame();
    static void release(std::vector<Released>& released);

    TargetTable<Node*, TargetActions> m_targets;
    std::vector<Pending> m_pending; // added during the running frame, in order
    std::vector<Node*> m_touched;   // targets to tidy after the frame
    std::size_t m_running = 0;      // entries not removed
    bool m_updating = false;
};

} // namespace engine
