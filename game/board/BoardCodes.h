#pragma once

// Pure helpers that read and write gem codes and block codes. Every rule of the board works
// on these integers; keeping the bit layout in one place keeps the file format honest.

#include "game/board/GameEnums.h"

namespace board {

// -- cells
constexpr int rowOf(int index) {
    return index / BOARD_COLS;
}
constexpr int colOf(int index) {
    return index % BOARD_COLS;
}
constexpr bool isCell(int index) {
    return index >= 0 && index < BOARD_CELLS;
}

// Neighbour of a cell, or -1 at the board's edge (no wrap to the next row).
constexpr int neighbour(int index, DIRECTION_TYPE dir) {
    switch (dir) {
    case DIR_LEFT:
        return index % BOARD_COLS == 0 ? -1 : index - 1;
    case DIR_RIGHT:
        return index % BOARD_COLS == BOARD_COLS - 1 ? -1 : index + 1;
    case DIR_UP:
        return index < BOARD_COLS ? -1 : index - BOARD_COLS;
    case DIR_DOWN:
        return index > BOARD_CELLS - BOARD_COLS - 1 ? -1 : index + BOARD_COLS;
    }
    return -1;
}

// -- gem codes
constexpr int kTimeBombBase = 3000;
constexpr int kEmptyStartCode = 999; // level files only: the cell starts empty

constexpr int gemType(int code) {
    return code / 10;
}
constexpr int gemColor(int code) {
    return code % 10;
}
constexpr int makeGem(int type, int colour) {
    return type * 10 + colour;
}
constexpr bool isTimeBomb(int code) {
    return code >= 3000 && code <= 3999;
}
constexpr int timeBombLife(int code) {
    return (code / 10) % 300;
}
constexpr int makeTimeBomb(int life, int colour) {
    return kTimeBombBase + life * 10 + colour;
}
// Line, area and colour-bomb gems (types 1..4).
constexpr bool isSpecialType(int type) {
    return static_cast<unsigned>(type - 1) < 4u;
}
// Types drawn and shuffled as plain gems.
constexpr bool isPlainType(int type) {
    return type == GEM_NORMAL || type == GEM_PLAIN_19 || type == GEM_PLAIN_20;
}

// -- block codes: param 0-3, bottom 4-7, mid count 8-11, mid kind 12-15, top count 16-19,
// top kind 20-23, fixed-start marker 24-27.
enum BlockField {
    FIELD_PARAM = 0,
    FIELD_BOTTOM = 4,
    FIELD_MID_NUM = 8,
    FIELD_MID_TYPE = 12,
    FIELD_TOP_NUM = 16,
    FIELD_TOP_TYPE = 20,
    FIELD_NEW_WITH_GEM = 24,
};

constexpr int blockField(int code, BlockField field) {
    return (code >> field) & 0xF;
}
constexpr int withBlockField(int code, BlockField field, int value) {
    return (code & ~(0xF << field)) | ((value & 0xF) << field);
}
constexpr int makeBlock(int bottom, int param = 0, int topType = 0, int topNum = 0, int midType = 0,
                        int midNum = 0) {
    return (param & 0xF) | (bottom & 0xF) << FIELD_BOTTOM | (midNum & 0xF) << FIELD_MID_NUM |
           (midType & 0xF) << FIELD_MID_TYPE | (topNum & 0xF) << FIELD_TOP_NUM |
           (topType & 0xF) << FIELD_TOP_TYPE;
}
constexpr int blockBottom(int code) {
    return blockField(code, FIELD_BOTTOM);
}
constexpr int blockTop(int code) {
    return blockField(code, FIELD_TOP_TYPE);
}
constexpr bool isSpawnerBottom(int bottom) {
    return bottom == BOTTOM_COIL_GUN || bottom == BOTTOM_GEM_GUN;
}

} // namespace board
