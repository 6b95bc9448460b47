#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

// A value per target (the actions or timers of one node), found by target in O(1) and visited
// in the order the targets were first added. A target erased and added again goes last.
template <class Target, class Value> class TargetTable {
public:
    Value* find(const Target& target) {
        auto it = m_slots.find(target);
        return it == m_slots.end() ? nullptr : &it->second.value;
    }
    const Value* find(const Target& target) const {
        auto it = m_slots.find(target);
        return it == m_slots.end() ? nullptr : &it->second.value;
    }

    // The target's value; a new one goes last in the order. Values keep their address until
    // erased.
    Value& obtain(const Target& target) {
        auto [it, added] = m_slots.try_emplace(target);
        if (added) {
            it->second.orderIndex = m_order.size();
            m_order.push_back(&it->second);
        }
        return it->second.value;
    }

    // Not while the value itself is being visited.
    void erase(const Target& target) {
        auto it = m_slots.find(target);
        if (it == m_slots.end()) {
            return;
        }
        m_order[it->second.orderIndex] = nullptr;
        m_slots.erase(it);
        // Holes are swept out once they are half the order, so sweeping costs O(1) an erase.
        if (++m_holes * 2 > m_order.size() && m_visits == 0) {
            sweep();
        }
    }

    void clear() {
        m_slots.clear();
        m_order.clear();
        m_holes = 0;
    }

    std::size_t size() const { return m_slots.size(); }

    // Visits the values in order. Targets added meanwhile are visited at the end; targets
    // erased meanwhile are skipped.
    template <class Fn> void forEachInOrder(Fn fn) {
        ++m_visits;
        for (std::size_t i = 0; i < m_order.size(); ++i) {
            if (Slot* slot = m_order[i]) {
                fn(slot->value);
            }
        }
        if (--m_visits == 0 && m_holes * 2 > m_order.size()) {
            sweep();
        }
    }

private:
    struct Slot {
        Value value;
        std::size_t orderIndex = 0;
    };

    void sweep() {
        std::erase(m_order, nullptr);
        for (std::size_t i = 0; i < m_order.size(); ++i) {
            m_order[i]->orderIndex = i;
        }
        m_holes = 0;
    }

    std::unordered_map<Target, Slot> m_slots;
    std::vector<Slot*> m_order; // null where a target was erased
    std::size_t m_holes = 0;
    int m_visits = 0;
};

} // namespace engine
