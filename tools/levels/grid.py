"""The level-file notation of the level tools: block codes, grids drawn as text, goal slots.

Grid tokens (one per cell, joined with '+' to stack a top or floor on a cell):
  .   ordinary cell            #   hole                   G   gem gun (spawner)
  C   coil gun (spawner)       M   magnet                 X   dirt source
  W   ordinary cell drawn with the one-layer floor picture
  S1..S9 stone with n layers   L   lock                   O   cover
  V   virus                    D   dirt                   N   nest (3 layers)
  F1..F5 floor with n layers   I1..I9 door entrance n     E1..E9 door exit n
Ropes are listed apart as (cell, edge) pairs, edge 'r' (right) or 'd' (down); the rope is
written on both cells it separates.
"""

COLS, ROWS, CELLS = 9, 10, 90

# Field shifts of a block code.
PARAM, BOTTOM, MID_NUM, MID_TYPE, TOP_NUM, TOP_TYPE = 0, 4, 8, 12, 16, 20
B_NONE, B_NORMAL, B_ROPE, B_DOOR_IN, B_DOOR_OUT, B_DIRT_SOURCE, B_MAGNET, B_COIL, B_GUN, B_DECOR = range(10)
T_STONE, T_DIRT, T_LOCK, T_COVER, T_VIRUS, T_NEST = 1, 2, 3, 4, 5, 6
ROPE_UP, ROPE_RIGHT, ROPE_DOWN, ROPE_LEFT = 1, 2, 4, 8

# Goal slots.
W_COLOR = list(range(6))
W_SCORE, W_GOLD, W_STONE, W_FLOOR, W_LOCK, W_VIRUS = 6, 7, 8, 9, 10, 11


def field(code, shift, value):
    return (code & ~(0xF << shift)) | ((value & 0xF) << shift)


def get(code, shift):
    return (code >> shift) & 0xF


# Tokens that set the cell's bottom kind, and those that put a top (with its count; None takes
# the number written after the letter) on a cell that holds a piece.
BOTTOM_TOKENS = {".": B_NORMAL, "#": B_NONE, "G": B_GUN, "C": B_COIL, "M": B_MAGNET,
                 "X": B_DIRT_SOURCE, "W": B_DECOR}
DOOR_TOKENS = {"I": B_DOOR_IN, "E": B_DOOR_OUT}
TOP_TOKENS = {"S": (T_STONE, None), "L": (T_LOCK, 1), "O": (T_COVER, 1), "V": (T_VIRUS, 1),
              "D": (T_DIRT, 1), "N": (T_NEST, 3)}


def cell_code(token):
    code = 0
    for part in token.split("+"):
        kind, num = part[0], int(part[1:]) if len(part) > 1 else 0
        if kind in BOTTOM_TOKENS:
            code = field(code, BOTTOM, BOTTOM_TOKENS[kind])
        elif kind in DOOR_TOKENS:
            code = field(field(code, BOTTOM, DOOR_TOKENS[kind]), PARAM, num)
        else:
            if get(code, BOTTOM) == B_NONE:
                code = field(code, BOTTOM, B_NORMAL)
            if kind in TOP_TOKENS:
                top, count = TOP_TOKENS[kind]
                code = field(field(code, TOP_TYPE, top), TOP_NUM, num if count is None else count)
            elif kind == "F":
                code = field(field(code, MID_TYPE, 1), MID_NUM, num)
            else:
                raise ValueError("unknown cell token " + token)
    return code


def parse_grid(text):
    rows = [line.split() for line in text.strip().splitlines()]
    assert len(rows) == ROWS and all(len(r) == COLS for r in rows), text
    return [cell_code(t) for r in rows for t in r]


def add_ropes(blocks, ropes):
    for cell, edge in ropes:
        other = cell + 1 if edge == "r" else cell + COLS
        mine, theirs = (ROPE_RIGHT, ROPE_LEFT) if edge == "r" else (ROPE_DOWN, ROPE_UP)
        for index, flag in ((cell, mine), (other, theirs)):
            code = blocks[index]
            assert get(code, BOTTOM) in (B_NORMAL, B_ROPE), "rope on a special cell"
            code = field(code, BOTTOM, B_ROPE)
            blocks[index] = field(code, PARAM, get(code, PARAM) | flag)


def counts(blocks):
    tops = {}
    floors = 0
    for code in blocks:
        if get(code, TOP_NUM):
            tops[get(code, TOP_TYPE)] = tops.get(get(code, TOP_TYPE), 0) + 1
        if get(code, MID_TYPE) == 1 and get(code, MID_NUM):
            floors += 1
    return tops, floors


def level(colors, moves=0, seconds=0, stars=(1000, 2000, 3000), goals=None, gems=None,
          gold=0, time_gems=0, eggs=0, bombs=0, blocks=None):
    win = [0] * 12
    for slot, target in (goals or {}).items():
        win[slot] = target
    return {
        "MaxColorCount": colors, "MaxGoldCount": gold, "MaxGemTimeCount": time_gems,
        "MaxGemEggCount": eggs, "MaxGemTimebombCount": bombs,
        "Star1Score": stars[0], "Star2Score": stars[1], "Star3Score": stars[2],
        "WinConditions": win, "LoseConditions": [seconds, moves],
        "Blocks": blocks, "Gems": gems or [0] * CELLS,
    }


def gems_with(pairs):
    gems = [0] * CELLS
    for cell, code in pairs.items():
        gems[cell] = code
    return gems
