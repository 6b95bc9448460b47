#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>

namespace engine {

// A value per target (the actions or timers of one node), found by target in O(1) and visited
// in the order the targets were first added. A target erased and added again goes last.
//
// Values lie side by side in visiting order, so a frame over many targets reads memory in
// sequence. A value keeps its address while a visit runs; outside visits, `erase` may move the
// others (so hold targets, not values, across calls that erase).
template <class Target, class Value> class TargetTable {
public:
    Value* find(const Target& target) {
        auto it = m_index.find(target);
        return it == m_index.end() ? nullptr : &it->second->value;
    }
    const Value* find(const Target& target) const {
        auto it = m_index.find(target);
        return it == m_index.end() ? nullptr : &it->second->value;
    }

    // The target's value; a new one goes last in the order.
    Value& obtain(const Target& target) {
        auto [it, added] = m_index.try_emplace(target, nullptr);
        if (added) {
            it->second = &m_slots.emplace_back(Slot{target, true, Value{}});
        }
        return it->second->value;
    }

    // Not while the value itself is being visited.
    void erase(Target target) {
        auto it = m_index.find(target);
        if (it == m_index.end()) {
            return;
        }
        it->second->live = false;
        it->second->value = Value{};
        m_index.erase(it);
        ++m_holes;
        if (m_visits == 0) {
            sweepIfHoley();
        }
    }

    void clear() {
        m_index.clear();
        m_slots.clear();
        m_holes = 0;
    }

    std::size_t size() const { return m_index.size(); }

    // Visits the values in order. Targets added meanwhile are visited at the end; targets
    // erased meanwhile are skipped.
    template <class Fn> void forEachInOrder(Fn fn) {
        ++m_visits;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (Slot& slot = m_slots[i]; slot.live) {
                fn(slot.value);
            }
        }
        if (--m_visits == 0) {
            sweepIfHoley();
        }
    }

private:
    struct Slot {
        Target target;
        bool live;
        Value value;
    };

    // Packs the live values once holes are half the slots, so packing costs O(1) an erase.
    void sweepIfHoley() {
        if (m_holes * 2 <= m_slots.size()) {
            return;
        }
        std::deque<Slot> packed;
        for (Slot& slot : m_slots) {
            if (slot.live) {
                m_index[slot.target] = &packed.emplace_back(std::move(slot));
            }
        }
        m_slots.swap(packed);
        m_holes = 0;
    }

    std::unordered_map<Target, Slot*> m_index;
    std::deque<Slot> m_slots; // in visiting order; erased ones are holes until packed
    std::size_t m_holes = 0;
    int m_visits = 0;
};

} // namespace engine
