#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// A value per target (the actions or timers of one node), found by target in O(1) and visited
// in the order the targets were first added. A target erased and added again goes last.
//
// Values lie side by side in visiting order, in fixed blocks aligned to cache lines, so a frame
// over many targets reads memory in sequence and steps through it with a pointer. A value keeps
// its address while a visit runs; outside visits, `erase` may move the others (so hold targets,
// not values, across calls that erase).
//
// A value holds its own target as its `target` field (set by the caller after `obtain`); the
// table keeps nothing else beside it, so a value sized to whole lines stays on whole lines.
template <class Target, class Value> class TargetTable {
public:
    Value* find(const Target& target) {
        auto it = m_index.find(target);
        return it == m_index.end() ? nullptr : &slotAt(it->second);
    }
    const Value* find(const Target& target) const {
        auto it = m_index.find(target);
        return it == m_index.end() ? nullptr : &slotAt(it->second);
    }

    // The target's value; a new one goes last in the order.
    Value& obtain(const Target& target) {
        auto [it, added] = m_index.try_emplace(target, m_used);
        if (added) {
            if (m_used == m_blocks.size() * BLOCK) {
                m_blocks.push_back(std::make_unique<Block>());
            }
            setLive(m_used++, true);
        }
        return slotAt(it->second);
    }

    // Not while the value itself is being visited.
    void erase(Target target) {
        auto it = m_index.find(target);
        if (it == m_index.end()) {
            return;
        }
        setLive(it->second, false);
        slotAt(it->second) = Value{};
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
            Block& block = *m_blocks[first / BLOCK];
            for (std::size_t i = 0; i < BLOCK && first + i < m_used; ++i) {
                if (first + i + LOOK_AHEAD < m_used) {
                    ahead(i + LOOK_AHEAD < BLOCK ? block.slots[i + LOOK_AHEAD]
                                                 : slotAt(first + i + LOOK_AHEAD));
                }
                // Read again each time: the visit may erase targets of this block.
                if (block.live >> i & 1) {
                    fn(block.slots[i]);
                }
            }
        }
        if (--m_visits == 0) {
            sweepIfHoley();
        }
    }

private:
    static constexpr std::size_t BLOCK = 64; // one bit each in the block's mask
    static constexpr std::size_t LOOK_AHEAD = 3;
    struct alignas(64) Block {
        Value slots[BLOCK];
        std::uint64_t live = 0; // bit i: slots[i] holds a target
    };

    Value& slotAt(std::size_t i) { return m_blocks[i / BLOCK]->slots[i % BLOCK]; }
    const Value& slotAt(std::size_t i) const { return m_blocks[i / BLOCK]->slots[i % BLOCK]; }
    bool isLive(std::size_t i) const { return m_blocks[i / BLOCK]->live >> (i % BLOCK) & 1; }
    void setLive(std::size_t i, bool live) {
        const std::uint64_t bit = std::uint64_t{1} << (i % BLOCK);
        std::uint64_t& mask = m_blocks[i / BLOCK]->live;
        mask = live ? mask | bit : mask & ~bit;
    }

    // Packs the live values to the front once holes are half the slots, so packing costs
    // O(1) an erase; blocks no longer used are freed.
    void sweepIfHoley() {
        if (m_holes * 2 <= m_used) {
            return;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_used; ++i) {
            if (!isLive(i)) {
                continue;
            }
            if (kept != i) {
                Value& to = slotAt(kept);
                to = std::move(slotAt(i));
                setLive(kept, true);
                setLive(i, false);
                slotAt(i) = Value{};
                m_index[to.target] = kept;
            }
            ++kept;
        }
        m_used = kept;
        m_holes = 0;
        m_blocks.resize(std::min(m_blocks.size(), (kept + BLOCK - 1) / BLOCK));
    }

    std::unordered_map<Target, std::size_t> m_index; // place in the visiting order
    std::vector<std::unique_ptr<Block>> m_blocks;    // slots in visiting order, BLOCK a block
    std::size_t m_used = 0;                          // slots handed out, erased ones included
    std::size_t m_holes = 0;                         // erased slots among them
    int m_visits = 0;
};

} // namespace engine
