#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::TargetActions* ActionManager::actionsOf(const Node* target) const {
    // The table is keyed by the mutable pointer the actions were added with.
    auto* table = const_cast<TargetTable<Node*, TargetActions>*>(&m_targets);
    return table->find(const_cast<Node*>(target));
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    action->retain();
    // The target lives at least as long as its actions.
    target->retain();
    action->startWithTarget(target);
    TargetActions& actions = m_targets.obtain(target);
    actions.target = target;
    ++m_running;
    ActionInterval* repeated =
        action->repeatsForever() ? static_cast<RepeatForever*>(action)->getInnerAction() : nullptr;
    const Entry entry{action, repeated, repeated ? repeated : action, paused, false};
    if (m_updating) {
        actions.pending.push_back(entry);
        settle(actions);
    } else {
        actions.actions.push_back(entry);
    }
}

void ActionManager::markRemoved(Entry& entry) {
    if (!entry.removed) {
        entry.removed = true;
        --m_running;
        // A stopped action lets go of its target, so a running sequence sees it and ends.
        entry.action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    // An action runs on the target it was last started with.
    TargetActions* actions = action ? actionsOf(action->getOriginalTarget()) : nullptr;
    if (!actions) {
        return;
    }
    forEachEntry(*actions, [&](Entry& entry) {
        if (entry.action == action) {
            markRemoved(entry);
        }
    });
    settle(*actions);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* actions = actionsOf(target);
    if (!actions) {
        return;
    }
    bool found = false;
    forEachEntry(*actions, [&](Entry& entry) {
        if (!found && !entry.removed && entry.action->getTag() == tag) {
            markRemoved(entry);
            found = true;
        }
    });
    if (found) {
        settle(*actions);
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (TargetActions* actions = actionsOf(target)) {
        forEachEntry(*actions, [&](Entry& entry) {
            if (entry.action->getTag() == tag) {
                markRemoved(entry);
            }
        });
        settle(*actions);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (TargetActions* actions = actionsOf(target)) {
        forEachEntry(*actions, [&](Entry& entry) { markRemoved(entry); });
        settle(*actions);
    }
}

void ActionManager::removeAllActions() {
    m_targets.forEachInOrder([&](TargetActions& actions) {
        forEachEntry(actions, [&](Entry& entry) { markRemoved(entry); });
        settle(actions);
    });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const TargetActions* actions = actionsOf(target)) {
        for (const Entry& entry : actions->actions) {
            if (!entry.removed && entry.action->getTag() == tag) {
                return entry.action;
            }
        }
        for (const Entry& entry : actions->pending) {
            if (!entry.removed && entry.action->getTag() == tag) {
                return entry.action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    if (const TargetActions* actions = actionsOf(target)) {
        for (const Entry& entry : actions->actions) {
            count += entry.removed ? 0 : 1;
        }
        for (const Entry& entry : actions->pending) {
            count += entry.removed ? 0 : 1;
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* actions = actionsOf(target)) {
        forEachEntry(*actions, [](Entry& entry) { entry.paused = true; });
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* actions = actionsOf(target)) {
        forEachEntry(*actions, [](Entry& entry) { entry.paused = false; });
    }
}

void ActionManager::update(float dt) {
    m_updating = true;
    // A target's running entries do not move until the frame ends: additions wait in
    // `pending` and removals only mark.
    m_targets.forEachInOrder(
        [&](TargetActions& actions) {
            for (Entry *entry = actions.actions.begin(), *end = actions.actions.end(); entry != end;
                 ++entry) {
                if (entry->removed || entry->paused) {
                    continue;
                }
                Action* action = entry->action;
                if (ActionInterval* repeated = entry->repeated) {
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
                    if (!entry->removed && action->isDone()) {
                        markRemoved(*entry);
                    }
                }
                if (entry->removed) {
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
                // Two lines each: the objects are not aligned to lines.
                const char* action =
                    reinterpret_cast<const char*>(entry.repeated ? entry.repeated : entry.action);
                const char* stepped = reinterpret_cast<const char*>(entry.stepped);
                __builtin_prefetch(action);
                __builtin_prefetch(action + 64);
                __builtin_prefetch(stepped);
                __builtin_prefetch(stepped + 64);
            }
        });
    m_updating = false;
    std::vector<Node*> touched;
    touched.swap(m_touched);
    std::vector<Released> released;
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
    auto takeRemoved = [&](const Entry& entry) {
        if (entry.removed) {
            released.push_back(Released{entry.action, actions.target});
        }
        return entry.removed;
    };
    actions.actions.eraseIf(takeRemoved);
    for (const Entry& entry : actions.pending) {
        if (!takeRemoved(entry)) {
            actions.actions.push_back(entry);
        }
    }
    actions.pending.clear();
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
