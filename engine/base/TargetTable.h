#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// A value per target (the actions or timers of one node), found by target in O(1) and visited
// in the order the targets were first added. A target erased and added again goes last.
//
// Values lie side by side in visiting order, in fixed blocks, so a frame over many targets
// reads memory in sequence and steps through it with a pointer. A value keeps its address
// while a visit runs; outside visits, `erase` may move the others (so hold targets, not
// values, across calls that erase).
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
            if (m_used == m_blocks.size() * BLOCK) {
                m_blocks.push_back(std::make_unique<Block>());
            }
            Slot& slot = slotAt(m_used++);
            slot.target = target;
            slot.live = true;
            it->second = &slot;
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
        m_blocks.clear();
        m_used = 0;
        m_holes = 0;
    }

    std::size_t size() const { return m_index.size(); }

    // Visits the values in order. Targets added meanwhile are visited at the end; targets
    // erased meanwhile are skipped. `ahead` is shown the value a few places later first (live
    // or not), so the visit can fetch what it will need from memory in advance.
    template <class Fn> void forEachInOrder(Fn fn) {
        forEachInOrder(fn, [](Value&) {});
    }
    template <class Fn, class Ahead> void forEachInOrder(Fn fn, Ahead ahead) {
        ++m_visits;
        // `m_used` is read again after every call: the visit may add targets.
        for (std::size_t first = 0; first < m_used; first += BLOCK) {
            Slot* slots = m_blocks[first / BLOCK]->slots;
            for (std::size_t i = 0; i < BLOCK && first + i < m_used; ++i) {
                if (first + i + LOOK_AHEAD < m_used) {
                    ahead(i + LOOK_AHEAD < BLOCK ? slots[i + LOOK_AHEAD].value
                                                 : slotAt(first + i + LOOK_AHEAD).value);
                }
                if (slots[i].live) {
                    fn(slots[i].value);
                }
            }
        }
        if (--m_visits == 0) {
            sweepIfHoley();
        }
    }

private:
    struct Slot {
        Target target{};
        bool live = false;
        Value value{};
    };
    static constexpr std::size_t BLOCK = 64;
    static constexpr std::size_t LOOK_AHEAD = 3;
    struct Block {
        Slot slots[BLOCK];
    };

    Slot& slotAt(std::size_t i) { return m_blocks[i / BLOCK]->slots[i % BLOCK]; }

    // Packs the live values to the front once holes are half the slots, so packing costs
    // O(1) an erase; blocks no longer used are freed.
    void sweepIfHoley() {
        if (m_holes * 2 <= m_used) {
            return;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_used; ++i) {
            Slot& slot = slotAt(i);
            if (!slot.live) {
                continue;
            }
            if (kept != i) {
                Slot& to = slotAt(kept);
                to.target = slot.target;
                to.live = true;
                to.value = std::move(slot.value);
                slot.live = false;
                slot.value = Value{};
                m_index[to.target] = &to;
            }
            ++kept;
        }
        m_used = kept;
        m_holes = 0;
        m_blocks.resize(std::min(m_blocks.size(), (kept + BLOCK - 1) / BLOCK));
    }

    std::unordered_map<Target, Slot*> m_index;
    std::vector<std::unique_ptr<Block>> m_blocks; // slots in visiting order, BLOCK a block
    std::size_t m_used = 0;                       // slots handed out, erased ones included
    std::size_t m_holes = 0;                      // erased slots among them
    int m_visits = 0;
};

} // namespace engine
