#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// The flags take the two low bits of an action's address.
static_assert(alignof(Action) >= 4);

ActionManager::Entry::Entry(Action* action, ActionInterval* repeated, bool paused)
    : action(action), stepped(repeated ? repeated : action),
      m_repeated(reinterpret_cast<std::uintptr_t>(repeated) | (paused ? PAUSED : 0)) {}

ActionManager::TargetActions* ActionManager::actionsOf(const Node* target) const {
    // The table is keyed by the mutable pointer the actions were added with.
    auto* table = const_cast<TargetTable<Node*, TargetActions>*>(&m_targets);
    return table->find(const_cast<Node*>(target));
}

template <class Fn> void ActionManager::forEachEntryOf(const Node* target, Fn fn) {
    if (TargetActions* actions = actionsOf(target)) {
        for (Entry& entry : actions->actions) {
            fn(entry);
        }
    }
    // Empty outside frames; a frame adds a few.
    for (Pending& pending : m_pending) {
        if (pending.target == target) {
            fn(pending.entry);
        }
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    action->retain();
    // The target lives at least as long as its actions.
    target->retain();
    action->startWithTarget(target);
    ++m_running;
    ActionInterval* repeated =
        action->repeatsForever() ? static_cast<RepeatForever*>(action)->getInnerAction() : nullptr;
    const Entry entry(action, repeated, paused);
    if (m_updating) {
        m_pending.push_back(Pending{target, entry});
        return;
    }
    TargetActions& actions = m_targets.obtain(target);
    actions.target = target;
    actions.actions.push_back(entry);
}

void ActionManager::markRemoved(Entry& entry) {
    if (!entry.removed()) {
        entry.setRemoved();
        --m_running;
        // A stopped action lets go of its target, so a running sequence sees it and ends.
        entry.action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // An action runs on the target it was last started with.
    Node* target = action->getOriginalTarget();
    forEachEntryOf(target, [&](Entry& entry) {
        if (entry.action == action) {
            markRemoved(entry);
        }
    });
    if (TargetActions* actions = actionsOf(target)) {
        settle(*actions);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    bool found = false;
    forEachEntryOf(target, [&](Entry& entry) {
        if (!found && !entry.removed() && entry.action->getTag() == tag) {
            markRemoved(entry);
            found = true;
        }
    });
    TargetActions* actions = actionsOf(target);
    if (found && actions) {
        settle(*actions);
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    forEachEntryOf(target, [&](Entry& entry) {
        if (entry.action->getTag() == tag) {
            markRemoved(entry);
        }
    });
    if (TargetActions* actions = actionsOf(target)) {
        settle(*actions);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    forEachEntryOf(target, [&](Entry& entry) { markRemoved(entry); });
    if (TargetActions* actions = actionsOf(target)) {
        settle(*actions);
    }
}

void ActionManager::removeAllActions() {
    m_targets.forEachInOrder([&](TargetActions& actions) {
        for (Entry& entry : actions.actions) {
            markRemoved(entry);
        }
        settle(actions);
    });
    for (Pending& pending : m_pending) {
        markRemoved(pending.entry);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Action* found = nullptr;
    const_cast<ActionManager*>(this)->forEachEntryOf(target, [&](const Entry& entry) {
        if (!found && !entry.removed() && entry.action->getTag() == tag) {
            found = entry.action;
        }
    });
    return found;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    const_cast<ActionManager*>(this)->forEachEntryOf(
        target, [&](const Entry& entry) { count += entry.removed() ? 0 : 1; });
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    forEachEntryOf(target, [](Entry& entry) { entry.setPaused(true); });
}

void ActionManager::resumeTarget(Node* target) {
    forEachEntryOf(target, [](Entry& entry) { entry.setPaused(false); });
}

void ActionManager::update(float dt) {
    m_updating = true;
    // No target's entries move until the frame ends: additions wait in `m_pending` and
    // removals only mark.
    m_targets.forEachInOrder(
        [&](TargetActions& actions) {
            for (Entry *entry = actions.actions.begin(), *end = actions.actions.end(); entry != end;
                 ++entry) {
                if (entry->skipped()) {
                    continue;
                }
                Action* action = entry->action;
                if (ActionInterval* repeated = entry->repeated()) {
                    // RepeatForever's step, without reading the repeat until its inner action
                    // ends. Never done: only a call-back can end it, by removing it.
                    float left = repeated->step(dt);
                    entry->stepped = ActionInterval::lastStepped();
                    if (repeated->isDone()) {
                        static_cast<RepeatForever*>(action)->restart(left);
                    }
                } else {
                    action->step(dt);
                    entry->stepped = ActionInterval::lastStepped();
                    // The step may have removed this entry (a call-back stopping its own
                    // action).
                    if (!entry->removed() && action->isDone()) {
                        markRemoved(*entry);
                    }
                }
                if (entry->removed()) {
                    settle(actions);
                }
            }
        },
        // The frame is bound by memory: ask for a later target's node and actions early.
        // Inlined by force: a call that only prefetches counts as free of effects, and the
        // compiler would drop it.
        [](TargetActions & later) __attribute__((always_inline)) {
            __builtin_prefetch(later.target);
            for (const Entry& entry : later.actions) {
                // One line each: a step reads its action's first line (see LinePool.h).
                const Action* repeated = entry.repeated();
                __builtin_prefetch(repeated ? repeated : entry.action);
                __builtin_prefetch(entry.stepped);
            }
        });
    m_updating = false;
    settleFrame();
}

void ActionManager::settleFrame() {
    std::vector<Released> released;
    std::vector<Pending> pending;
    pending.swap(m_pending);
    for (const Pending& added : pending) {
        if (added.entry.removed()) {
            released.push_back(Released{added.entry.action, added.target});
            continue;
        }
        TargetActions& actions = m_targets.obtain(added.target);
        actions.target = added.target;
        actions.actions.push_back(added.entry);
    }
    std::vector<Node*> touched;
    touched.swap(m_touched);
    for (Node* target : touched) {
        tidy(*actionsOf(target), released);
    }
    release(released);
}

void ActionManager::settle(TargetActions& actions) {
    if (m_updating) {
        if (!actions.touched) {
            actions.touched = true;
            m_touched.push_back(actions.target);
        }
        return;
    }
    std::vector<Released> released;
    tidy(actions, released);
    release(released);
}

void ActionManager::tidy(TargetActions& actions, std::vector<Released>& released) {
    actions.actions.eraseIf([&](const Entry& entry) {
        if (entry.removed()) {
            released.push_back(Released{entry.action, actions.target});
        }
        return entry.removed();
    });
    actions.touched = false;
    if (actions.actions.empty()) {
        m_targets.erase(actions.target);
    }
}

void ActionManager::release(std::vector<Released>& released) {
    // After the lists are whole: releasing may delete a node whose clean-up calls back in here.
    for (Released& entry : released) {
        entry.action->release();
        entry.target->release();
    }
}

} // namespace engine
