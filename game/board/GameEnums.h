#pragma once

// Every enumeration of the board. The numeric values are those of the level files, so they
// are a file format as much as an in-memory one: never renumber them.

#include "game/board/StageInfo.h"

// -- board geometry
constexpr int BOARD_COLS = 9;
constexpr int BOARD_ROWS = 10;
constexpr int BOARD_CELLS = BOARD_COLS * BOARD_ROWS;
constexpr int WIN_CONDITION_COUNT = 12;
constexpr int LOSE_CONDITION_COUNT = 2;

enum DIRECTION_TYPE {
    DIR_LEFT = 0,
    DIR_RIGHT = 1,
    DIR_UP = 2,
    DIR_DOWN = 3,
};

// -- pieces: gem code = type * 10 + colour; time bombs 3000 + life * 10 + colour.
enum GEM_COLOR {
    GEM_COLOR_ANY = 0, // level data only: a random colour is chosen when the piece is made
    GEM_COLOR_1 = 1,
    GEM_COLOR_2 = 2,
    GEM_COLOR_3 = 3,
    GEM_COLOR_4 = 4,
    GEM_COLOR_5 = 5,
    GEM_COLOR_6 = 6,
    GEM_COLOR_NONE = 7, // colourless: never takes part in a colour match
};

enum GEM_TYPE {
    GEM_NORMAL = 0,
    GEM_LINE_COLUMN = 1,
    GEM_LINE_ROW = 2,
    GEM_AREA = 3,
    GEM_MAGIC = 4,
    GEM_TIME = 5,
    GEM_MYSTERY = 6,
    GEM_BEE = 7,
    GEM_EGG = 8,
    GEM_CHAMELEON = 9,
    GEM_BLOCKER = 10,
    GEM_GOLD = 11,
    // Transient combinations: they exist between a swap and its blast.
    GEM_CROSS = 12,
    GEM_LINE_AREA = 13,
    GEM_AREA_AREA = 14,
    GEM_MAGIC_COLOR = 15,
    GEM_MAGIC_LINE = 16,
    GEM_MAGIC_AREA = 17,
    GEM_MAGIC_MAGIC = 18,
    GEM_PLAIN_19 = 19,
    GEM_PLAIN_20 = 20,
    // Time bomb; the stored type is 300 + moves left.
    GEM_TIMEBOMB = 300,
};

// -- cells: block code bit fields (see BoardCodes.h).
enum BLOCK_BOTTOM_TYPE {
    BOTTOM_NONE = 0,
    BOTTOM_NORMAL = 1,
    BOTTOM_ROPE = 2,
    BOTTOM_DOOR_IN = 3,
    BOTTOM_DOOR_OUT = 4,
    BOTTOM_DIRT_SOURCE = 5,
    BOTTOM_MAGNET = 6,
    BOTTOM_COIL_GUN = 7,
    BOTTOM_GEM_GUN = 8,
    BOTTOM_DECOR = 9,
};

enum BLOCK_TOP_TYPE {
    TOP_NONE = 0,
    TOP_STONE = 1,
    TOP_DIRT = 2,
    TOP_LOCK = 3,
    TOP_COVER = 4,
    TOP_VIRUS = 5,
    TOP_EGG_NEST = 6,
};

enum BLOCK_MID_TYPE {
    MID_NONE = 0,
    MID_FLOOR = 1,
};

// Edges of a cell, as flags in the param field of a rope cell.
enum ROPE_DIR {
    ROPE_UP = 1,
    ROPE_RIGHT = 2,
    ROPE_DOWN = 4,
    ROPE_LEFT = 8,
};

// -- blasts, goals, limits, states
enum SPECIAL_BOMB_TYPE {
    BOMB_COLUMN = 0,
    BOMB_ROW = 1,
    BOMB_AREA = 2,
    BOMB_BIG_AREA = 3,
    BOMB_COLOR = 4,
    BOMB_COLOR_LINE = 5,
    BOMB_COLOR_AREA = 6,
    BOMB_ALL = 7,
};

enum LOSE_CONDITION {
    LOSE_TIME = 0,
    LOSE_STEP = 1,
};

enum WIN_CONDITION {
    WIN_COLOR_1 = 0,
    WIN_COLOR_2 = 1,
    WIN_COLOR_3 = 2,
    WIN_COLOR_4 = 3,
    WIN_COLOR_5 = 4,
    WIN_COLOR_6 = 5,
    WIN_SCORE = 6,
    WIN_GOLD = 7,
    WIN_STONE = 8,
    WIN_FLOOR = 9,
    WIN_LOCK = 10,
    WIN_VIRUS = 11,
};

enum GAME_STATE {
    STATE_PLAYING = 0,
    STATE_PAUSED = 1,
    STATE_WON = 2,
    STATE_LOST = 3,
    STATE_ENDED = 4,
};
