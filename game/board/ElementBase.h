#pragma once

#include "game/board/MoveFinder.h"

// A piece's or a cell's code. Reads as an int; every change of the value is told to the board's
// move finder once the board has bound it (GameBase does for its 90 pieces and cells), so the
// move test never reads the pieces. A copy takes the value only: the binding stays with its
// owner.
class CellCode {
public:
    CellCode() = default;
    CellCode(const CellCode& other) : m_value(other.m_value) {}
    CellCode& operator=(const CellCode& other) { return *this = other.m_value; }
    CellCode& operator=(int value) {
        if (value != m_value) {
            m_value = value;
            tell();
        }
        return *this;
    }
    CellCode& operator+=(int delta) { return *this = m_value + delta; }
    operator int() const { return m_value; }

    // `finder` hears of changes as the piece (or the cell, when `piece` is false) on `cell`;
    // null stops it.
    void bind(moves::MoveFinder* finder, int cell, bool piece) {
        m_finder = finder;
        m_cell = cell;
        m_piece = piece;
        tell();
    }

private:
    void tell() {
        if (!m_finder) {
            return;
        }
        if (m_piece) {
            m_finder->pieceChanged(m_cell, m_value);
        } else {
            m_finder->cellChanged(m_cell, m_value);
        }
    }

    int m_value = 0;
    moves::MoveFinder* m_finder = nullptr;
    int m_cell = -1;
    bool m_piece = false;
};

// The two members a board cell and a piece share. A plain base: no virtual functions.
class ElementBase {
public:
    int getCode() const { return m_code; }
    int getPos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }
    // See CellCode::bind.
    void bindMoveFinder(moves::MoveFinder* finder, int cell, bool piece) {
        m_code.bind(finder, cell, piece);
    }

protected:
    CellCode m_code;
    int m_pos = -1; // cell index, -1 until placed
};
