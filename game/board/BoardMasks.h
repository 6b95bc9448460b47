#pragma once

// The board's per-cell flags as bit masks (bit i = cell i), kept in step with the pieces and
// cells that own them. The per-frame passes visit only the cells whose bit is set, and the idle
// test reads a few words instead of 180 objects.

#include "game/board/GameEnums.h"

namespace board {

__extension__ typedef unsigned __int128 CellBits;

constexpr CellBits cellBit(int cell) {
    return CellBits{1} << cell;
}

// The lowest cell of `bits` at or after `from`, or -1 when there is none.
inline int nextCell(CellBits bits, int from) {
    if (from >= BOARD_CELLS) {
        return -1;
    }
    bits &= ~CellBits{0} << from;
    const auto low = static_cast<unsigned long long>(bits);
    if (low != 0) {
        return __builtin_ctzll(low);
    }
    const auto high = static_cast<unsigned long long>(bits >> 64);
    return high != 0 ? 64 + __builtin_ctzll(high) : -1;
}

struct BoardMasks {
    // pieces (GemObject)
    CellBits moving = 0;
    CellBits busy = 0;
    CellBits beeTarget = 0;
    CellBits justCreated = 0;
    CellBits needCheck = 0;
    CellBits preBomb = 0; // a pending detonation (the delay is >= 0)
    // cells (BlockObject)
    CellBits holding = 0;
    CellBits topMoving = 0;
    CellBits topMovedNow = 0;
    CellBits topProtectedNow = 0;
    CellBits topHitNow = 0;
    CellBits midHitNow = 0;

    // Cells whose piece or cell keeps the board from being at rest.
    CellBits restless() const { return moving | busy | beeTarget | preBomb | holding | topMoving; }
    // Pieces and cells whose per-frame update has something to do.
    CellBits piecesToUpdate() const { return busy | justCreated; }
    CellBits cellsToUpdate() const {
        return topMovedNow | topProtectedNow | topHitNow | midHitNow | topMoving | holding;
    }
};

// A value owned by a piece or a cell whose bit in one mask of the board follows `On(value)`.
// Reads and writes as the value; a copy takes the value only, the binding stays with its owner
// (as CellCode does for codes).
template <class T, bool (*On)(T)> class Masked {
public:
    Masked() = default;
    Masked(T value) : m_value(value) {}
    Masked(const Masked& other) : m_value(other.m_value) {}
    Masked& operator=(const Masked& other) { return *this = other.m_value; }
    Masked& operator=(T value) {
        m_value = value;
        tell();
        return *this;
    }
    operator T() const { return m_value; }

    // `mask` follows this value as the bit of `cell`; null stops it.
    void bind(CellBits* mask, int cell) {
        m_mask = mask;
        m_cell = cell;
        tell();
    }
    // The same with the mask `field` of `masks`; no board (null) stops it.
    void bind(BoardMasks* masks, CellBits BoardMasks::*field, int cell) {
        bind(masks ? &(masks->*field) : nullptr, cell);
    }

private:
    void tell() {
        if (m_mask) {
            *m_mask = On(m_value) ? *m_mask | cellBit(m_cell) : *m_mask & ~cellBit(m_cell);
        }
    }

    T m_value{};
    int m_cell = 0;
    CellBits* m_mask = nullptr;
};

constexpr bool flagSet(bool value) {
    return value;
}
constexpr bool delayPending(float delay) {
    return delay >= 0;
}

using MaskedFlag = Masked<bool, flagSet>;
using MaskedDelay = Masked<float, delayPending>;

} // namespace board
