#!/usr/bin/env python3
"""Writes the shipped level files assets/maps/m1.json .. m200.json.

Levels 1-20 are drawn by hand below as 10 x 9 grids; levels 21-200 are generated from the
level number alone (a random.Random seeded with it), so running the script again writes the
same files. Usage: tools/levels/make_levels.py [output folder]   (default: assets/maps)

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

import json
import os
import random
import sys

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


def cell_code(token):
    code = 0
    for part in token.split("+"):
        kind, num = part[0], int(part[1:]) if len(part) > 1 else 0
        if kind == ".":
            code = field(code, BOTTOM, B_NORMAL)
        elif kind == "#":
            code = field(code, BOTTOM, B_NONE)
        elif kind == "G":
            code = field(code, BOTTOM, B_GUN)
        elif kind == "C":
            code = field(code, BOTTOM, B_COIL)
        elif kind == "M":
            code = field(code, BOTTOM, B_MAGNET)
        elif kind == "X":
            code = field(code, BOTTOM, B_DIRT_SOURCE)
        elif kind == "W":
            code = field(code, BOTTOM, B_DECOR)
        elif kind == "I":
            code = field(field(code, BOTTOM, B_DOOR_IN), PARAM, num)
        elif kind == "E":
            code = field(field(code, BOTTOM, B_DOOR_OUT), PARAM, num)
        else:
            if get(code, BOTTOM) == B_NONE:
                code = field(code, BOTTOM, B_NORMAL)
            if kind == "S":
                code = field(field(code, TOP_TYPE, T_STONE), TOP_NUM, num)
            elif kind == "L":
                code = field(field(code, TOP_TYPE, T_LOCK), TOP_NUM, 1)
            elif kind == "O":
                code = field(field(code, TOP_TYPE, T_COVER), TOP_NUM, 1)
            elif kind == "V":
                code = field(field(code, TOP_TYPE, T_VIRUS), TOP_NUM, 1)
            elif kind == "D":
                code = field(field(code, TOP_TYPE, T_DIRT), TOP_NUM, 1)
            elif kind == "N":
                code = field(field(code, TOP_TYPE, T_NEST), TOP_NUM, 3)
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


FULL = """
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""


def hand_levels():
    L = {}
    full = parse_grid(FULL)
    # 1: learn to match. Four colours, a small score. Tutorial: 36 right makes a line down
    # column 1 (28, 37, 46); then 55 down makes four across (63..66), below that line.
    L[1] = level(4, moves=20, stars=(800, 1600, 2600), goals={W_SCORE: 800}, blocks=full,
                 gems=gems_with({36: 1, 28: 1, 46: 1, 55: 2, 63: 2, 65: 2, 66: 2}))
    # 2: collect two colours. Tutorial: 28 right makes an L (29, 30, 31 and 29, 38, 47) whose
    # area gem falls onto 47; moved down onto 56 it lines up with 57 and 58.
    L[2] = level(4, moves=20, stars=(1000, 2200, 3400), goals={0: 15, 1: 15}, blocks=full,
                 gems=gems_with({28: 1, 30: 1, 31: 1, 38: 1, 47: 1, 57: 1, 58: 1}))
    # 3: floors in the middle. Tutorial: 49 left sends 48's piece into column 4 (31, 40, 49);
    # the piece that took 48 then goes down and 57's piece lines up in column 3 (30, 39, 48).
    L[3] = level(4, moves=22, stars=(1500, 3000, 4500), goals={W_FLOOR: 9},
                 gems=gems_with({48: 1, 31: 1, 40: 1, 49: 2, 30: 3, 39: 3, 57: 3}),
                 blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . F1 F1 F1 . . .
. . . F1 F1 F1 . . .
. . . F1 F1 F1 . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 4: five colours and a row of locks. Tutorial: 22 down lines up with 40 and the locked 49.
    L[4] = level(5, moves=25, stars=(1500, 3000, 4500), goals={W_LOCK: 7},
                 gems=gems_with({22: 1, 40: 1, 49: 1}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. L L L L L L L .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 5: a wall of one-layer stones with a gate in the middle, and its last stone at the
    # bottom. Tutorial: 13 down lines up 22, 23, 24 on top of the stones 32 and 33; the next
    # step moves a piece down through the gate, beside the stone 30.
    L[5] = level(5, moves=25, stars=(2000, 4000, 6000), goals={W_STONE: 9},
                 gems=gems_with({13: 1, 23: 1, 24: 1}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
S1 S1 S1 S1 . S1 S1 S1 S1
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . S1 . . . .
"""))
    # 6: against the clock.
    L[6] = level(5, seconds=90, stars=(3000, 6000, 9000), goals={W_SCORE: 3000}, blocks=full,
                 gems=gems_with({37: 1, 29: 1, 47: 1}))
    # 7: a diamond-shaped board.
    L[7] = level(5, moves=24, stars=(2000, 4000, 6000), goals={2: 20, 3: 20}, blocks=parse_grid("""
# # # G G G # # #
# # G . . . G # #
# G . . . . . G #
G . . . . . . . G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
# . . . . . . . #
# # . . . . . # #
# # # . . . # # #
"""))
    # 8: ropes split the board into three pens of three columns. Tutorial: 40 left, inside the
    # middle pen, lines up column 3 (30, 39, 48).
    blocks = parse_grid(FULL)
    add_ropes(blocks, [(cell, "r") for cell in (20, 29, 38, 47, 56, 65)] +
              [(cell, "r") for cell in (23, 32, 41, 50, 59, 68)] + [(38, "d"), (40, "d")])
    L[8] = level(5, moves=25, stars=(2000, 4000, 6000), goals={0: 18, 4: 18}, blocks=blocks,
                 gems=gems_with({40: 1, 30: 1, 48: 1}))
    # 9: two-layer stones over floors.
    L[9] = level(5, moves=28, stars=(2500, 5000, 7500), goals={W_STONE: 6, W_FLOOR: 12},
                 blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. F1 F1 F1 . F1 F1 F1 .
. S2 F1 S2 . S2 F1 S2 .
. F1 S2 F1 . F1 S2 F1 .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 10: bring the gold down to the magnets.
    L[10] = level(5, moves=25, stars=(2000, 4000, 6000), goals={W_GOLD: 3}, gold=1,
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
M M M M M M M M M
"""))
    # 11: covers and locks over a cross whose middle is open. Tutorial: 40 down lines up with
    # the locked 58 and 67, between the covers 48 and 50.
    L[11] = level(5, moves=26, stars=(2500, 5000, 7500), goals={W_LOCK: 8},
                  gems=gems_with({40: 1, 58: 1, 67: 1}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . L . . . .
. . . O L O . . .
. . L L . L L . .
. . . O . O . . .
. . . . L . . . .
. . . . L . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 12: dirt over the lower half.
    L[12] = level(5, moves=26, stars=(3000, 6000, 9000), goals={W_SCORE: 3000, 4: 20},
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
D . D . D . D . D
. D . D . D . D .
. . . . . . . . .
. . . . . . . . .
"""))
    # 13: doors carry pieces over the gap in the middle.
    L[13] = level(5, moves=26, stars=(2500, 5000, 7500), goals={1: 20, 2: 20}, blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
I1 I2 I3 I4 I5 I6 I7 I8 I9
# # # # # # # # #
E1 E2 E3 E4 E5 E6 E7 E8 E9
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 14: viruses spread unless they are cleared. Tutorial: 48 down lines up 55, 56, 57 above
    # the virus 64.
    L[14] = level(5, moves=25, stars=(2500, 5000, 7500), goals={W_VIRUS: 4},
                  gems=gems_with({48: 1, 55: 1, 56: 1}), blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. V . . . . . V .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. V . . . . . V .
. . . . . . . . .
. . . . . . . . .
"""))
    # 15: time bombs on the board from the start.
    L[15] = level(5, moves=25, stars=(2500, 5000, 7500), goals={0: 20, 3: 20}, bombs=1,
                  gems=gems_with({39: 3080, 41: 3080, 58: 3100}), blocks=full)
    # 16: nests hatch blockers; eggs fall from the guns.
    L[16] = level(5, moves=28, stars=(3000, 6000, 9000), goals={W_SCORE: 3500, 2: 25}, eggs=1,
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . N . . . N . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 17: coil guns drop blockers between the gems.
    L[17] = level(5, moves=26, stars=(3000, 6000, 9000), goals={1: 25, 4: 25}, blocks=parse_grid("""
G G C G G G C G G
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
"""))
    # 18: six colours and a floor over the whole middle of the board.
    floors = "\n".join(["G G G G G G G G G", ". . . . . . . . ."] +
                       [". F1 F1 F1 F1 F1 F1 F1 ."] * 7 + [". . . . . . . . ."])
    L[18] = level(6, moves=35, stars=(4000, 8000, 12000), goals={W_FLOOR: 49},
                  blocks=parse_grid(floors))
    # 19: stones of three layers guard locked pieces.
    L[19] = level(6, moves=32, stars=(4000, 8000, 12000), goals={W_STONE: 8, W_LOCK: 6},
                  blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. S3 L . . . L S3 .
. S2 L . . . L S2 .
. S1 L . . . L S1 .
. . . . . . . . .
. S1 . S2 . S2 . S1 .
. . . . . . . . .
. . . . . . . . .
"""))
    # 20: everything at once: gold, stones and floors.
    L[20] = level(6, moves=35, stars=(5000, 10000, 15000), goals={W_GOLD: 2, W_STONE: 5, W_FLOOR: 9},
                  gold=1, blocks=parse_grid("""
G G G G G G G G G
. . . . . . . . .
. . . . . . . . .
. S2 . . S2 . . S2 .
. . . F1 F1 F1 . . .
. . . F1 F1 F1 . . .
. S1 . F1 F1 F1 . S1 .
. . . . . . . . .
. . . . . . . . .
M M M M M M M M M
"""))
    return L


# -- generated levels 21..200

def shape_mask(rng, tier):
    """Playable rows 1..9 per column as a contiguous range, left-right symmetric."""
    kind = rng.choice(["full", "full", "notch", "diamond", "pillars", "bowl"] if tier else ["full"])
    top = [1] * COLS
    bottom = [9] * COLS
    if kind == "notch":
        for c in (0, 8):
            top[c] = 3
    elif kind == "diamond":
        for c, t in enumerate((4, 3, 2, 1, 1, 1, 2, 3, 4)):
            top[c] = t
            bottom[c] = 10 - t if t > 1 else 9
    elif kind == "pillars":
        for c in (0, 8):
            bottom[c] = 6
    elif kind == "bowl":
        for c, t in enumerate((1, 1, 2, 3, 3, 3, 2, 1, 1)):
            bottom[c] = 9 - (t - 1)
    return top, bottom


def generated_level(n):
    rng = random.Random(n * 7919 + 17)
    tier = min((n - 21) // 30, 5)  # 0..5: more obstacles and colours as levels go on
    colors = 5 if n < 60 else 6
    if n % 10 == 0:
        colors = 6
    top, bottom = shape_mask(rng, tier)
    blocks = [0] * CELLS
    for c in range(COLS):
        for r in range(top[c], bottom[c] + 1):
            blocks[r * COLS + c] = cell_code(".")
        blocks[(top[c] - 1) * COLS + c] = cell_code("G")
    playable = [i for i in range(CELLS) if get(blocks[i], BOTTOM) == B_NORMAL]
    inner = [i for i in playable if 2 <= i // COLS <= 8]

    theme = rng.choice(["colors", "score", "stone", "floor", "lock", "gold", "virus", "timed"])
    if n % 15 == 0:
        theme = "timed"
    moves = 22 + tier * 2 + rng.randint(0, 6)
    goals = {}
    extra = {}

    def pick(count, pool=None):
        pool = [i for i in (pool or inner) if get(blocks[i], TOP_TYPE) == 0]
        rng.shuffle(pool)
        return sorted(pool[:count])

    def mirror(cells):
        out = set()
        for i in cells:
            r, c = divmod(i, COLS)
            for j in (i, r * COLS + (COLS - 1 - c)):
                if j in inner:
                    out.add(j)
        return sorted(out)

    if theme == "stone":
        for i in mirror(pick(4 + tier * 2)):
            blocks[i] = field(field(blocks[i], TOP_TYPE, T_STONE), TOP_NUM, 1 + rng.randint(0, min(tier, 2)))
    elif theme == "floor":
        layers = 1 + (tier >= 2)
        for i in mirror(pick(8 + tier * 3)):
            blocks[i] = field(field(blocks[i], MID_TYPE, 1), MID_NUM, layers)
    elif theme == "lock":
        for i in mirror(pick(5 + tier * 2)):
            blocks[i] = field(field(blocks[i], TOP_TYPE, T_LOCK), TOP_NUM, 1)
    elif theme == "gold":
        for c in range(COLS):
            i = bottom[c] * COLS + c
            blocks[i] = field(blocks[i], BOTTOM, B_MAGNET)
        goals[W_GOLD] = 2 + tier // 2
        extra["gold"] = 1
        moves += 4
    elif theme == "virus":
        for i in mirror(pick(2 + tier // 2)):
            blocks[i] = field(field(blocks[i], TOP_TYPE, T_VIRUS), TOP_NUM, 1)
    # A sprinkling of second obstacles from tier 2 on.
    if tier >= 2 and theme not in ("stone", "timed"):
        for i in mirror(pick(2 + tier)):
            if get(blocks[i], TOP_TYPE) == 0 and get(blocks[i], BOTTOM) == B_NORMAL:
                blocks[i] = field(field(blocks[i], TOP_TYPE, T_STONE), TOP_NUM, 1)
    if tier >= 3 and rng.random() < 0.3:
        c = rng.choice([2, 6])
        i = (top[c] - 1) * COLS + c
        blocks[i] = field(blocks[i], BOTTOM, B_COIL)
    if tier >= 1 and rng.random() < 0.25:
        extra["eggs"] = 1
    if tier >= 2 and rng.random() < 0.2:
        extra["bombs"] = 1

    tops, floors = counts(blocks)
    if tops.get(T_STONE):
        goals[W_STONE] = tops[T_STONE]
    if floors:
        goals[W_FLOOR] = floors
    if tops.get(T_LOCK):
        goals[W_LOCK] = tops[T_LOCK]
    if tops.get(T_VIRUS):
        goals[W_VIRUS] = tops[T_VIRUS]

    seconds = 0
    base = 60 * moves + 400 * tier
    if theme == "timed":
        seconds = 60 + 10 * rng.randint(0, 3)
        moves = 0
        base = 30 * seconds + 300 * tier
        goals = {W_SCORE: round(base, -2)}
        extra = {"time_gems": 2}
    elif theme == "colors" or not goals:
        for colour in rng.sample(range(colors), 2 if tier < 3 else 3):
            goals[colour] = round(moves * (0.9 if colors == 5 else 0.75) + tier, 0)
    elif theme == "score":
        goals[W_SCORE] = round(base, -2)
    star1 = round(max(base, goals.get(W_SCORE, 0)), -2)
    return level(colors, moves=moves, seconds=seconds, stars=(star1, star1 * 2, star1 * 3),
                 goals={k: int(v) for k, v in goals.items()}, blocks=blocks,
                 gold=extra.get("gold", 0), time_gems=extra.get("time_gems", 0),
                 eggs=extra.get("eggs", 0), bombs=extra.get("bombs", 0))


# Exact starting pieces for the first move of the tutorial steps on generated levels, so that
# the move the step points at makes a line whatever the planner deals around them. Each line
# touches one of the level's viruses (29, 57); on 44 the line clears column 2 under the gold's
# way down.
TUTORIAL_GEMS = {
    29: {65: 1, 72: 1, 73: 1},  # 65 down: 72, 73, 74 beside the virus 63
    44: {29: 1, 47: 1, 56: 1},  # 29 down: 38, 47, 56
    57: {48: 1, 66: 1, 75: 1},  # 48 down: 57, 66, 75 beside the virus 74
}


def add_tutorial_gems(n, data):
    for cell, code in TUTORIAL_GEMS.get(n, {}).items():
        block = data["Blocks"][cell]
        assert get(block, BOTTOM) == B_NORMAL and get(block, TOP_TYPE) == 0, (n, cell)
        data["Gems"][cell] = code


KEY_ORDER = ["MaxColorCount", "MaxGoldCount", "MaxGemTimeCount", "MaxGemEggCount",
             "MaxGemTimebombCount", "Star1Score", "Star2Score", "Star3Score", "WinConditions",
             "LoseConditions", "Blocks", "Gems"]


def write(folder, n, data):
    lines = ["{"]
    for k, key in enumerate(KEY_ORDER):
        value = data[key]
        end = "," if k < len(KEY_ORDER) - 1 else ""
        if isinstance(value, list) and len(value) == CELLS:
            rows = [", ".join(str(x) for x in value[r * COLS:(r + 1) * COLS]) for r in range(ROWS)]
            lines.append('  "%s": [\n    %s\n  ]%s' % (key, ",\n    ".join(rows), end))
        else:
            lines.append('  "%s": %s%s' % (key, json.dumps(value), end))
    lines.append("}")
    with open(os.path.join(folder, "m%d.json" % n), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "maps")
    os.makedirs(folder, exist_ok=True)
    levels = hand_levels()
    for n in range(21, 201):
        levels[n] = generated_level(n)
        add_tutorial_gems(n, levels[n])
    for n, data in sorted(levels.items()):
        write(folder, n, data)


if __name__ == "__main__":
    main()
