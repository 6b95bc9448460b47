#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    action->retain();
    // The target lives at least as long as its actions.
    target->retain();
    action->startWithTarget(target);
    Entry entry{action, target, paused, false};
    if (m_updating) {
        m_pending.push_back(entry);
    } else {
        m_entries.push_back(entry);
    }
}

void ActionManager::markRemoved(Entry& entry) {
    if (!entry.removed) {
        entry.removed = true;
        // A stopped action lets go of its target, so a running sequence sees it and ends.
        entry.action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    forEachEntry([&](Entry& entry) {
        if (entry.action == action) {
            markRemoved(entry);
        }
    });
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto* list : {&m_entries, &m_pending}) {
        for (Entry& entry : *list) {
            if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
                markRemoved(entry);
                if (!m_updating) {
                    compact();
                }
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    forEachEntry([&](Entry& entry) {
        if (entry.target == target && entry.action->getTag() == tag) {
            markRemoved(entry);
        }
    });
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    forEachEntry([&](Entry& entry) {
        if (entry.target == target) {
            markRemoved(entry);
        }
    });
    if (!m_updating) {
        compact();
    }
}

void ActionManager::removeAllActions() {
    forEachEntry([&](Entry& entry) { markRemoved(entry); });
    if (!m_updating) {
        compact();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto* list : {&m_entries, &m_pending}) {
        for (const Entry& entry : *list) {
            if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
                return entry.action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    for (const auto* list : {&m_entries, &m_pending}) {
        for (const Entry& entry : *list) {
            count += (!entry.removed && entry.target == target) ? 1 : 0;
        }
    }
    return count;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto* list : {&m_entries, &m_pending}) {
        for (const Entry& entry : *list) {
            count += entry.removed ? 0 : 1;
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    setTargetPaused(target, true);
}

void ActionManager::resumeTarget(Node* target) {
    setTargetPaused(target, false);
}

void ActionManager::setTargetPaused(Node* target, bool paused) {
    forEachEntry([&](Entry& entry) {
        if (entry.target == target) {
            entry.paused = paused;
        }
    });
}

void ActionManager::update(float dt) {
    m_updating = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (entry.removed || entry.paused) {
            continue;
        }
        Action* action = entry.action;
        action->step(dt);
        // The step may have removed this entry (a call-back stopping its own action).
        if (!m_entries[i].removed && action->isDone()) {
            action->stop();
            m_entries[i].removed = true;
        }
    }
    m_updating = false;
    compact();
    m_entries.insert(m_entries.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    compact();
}

void ActionManager::compact() {
    // Releasing may delete a node whose clean-up calls back in here, so detach first.
    std::vector<Entry> removed;
    for (auto* list : {&m_entries, &m_pending}) {
        auto it = std::stable_partition(list->begin(), list->end(),
                                        [](const Entry& e) { return !e.removed; });
        removed.insert(removed.end(), it, list->end());
        list->erase(it, list->end());
    }
    for (Entry& entry : removed) {
        entry.action->release();
        entry.target->release();
    }
}

} // namespace engine
