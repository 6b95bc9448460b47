#pragma once

// The two members a board cell and a piece share. A plain base: no virtual functions.
class ElementBase {
public:
    int getCode() const { return m_code; }
    int getPos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }

protected:
    int m_code = 0;
    int m_pos = -1; // cell index, -1 until placed
};
