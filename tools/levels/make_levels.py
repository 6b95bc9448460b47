#!/usr/bin/env python3
"""Writes the shipped level files assets/maps/m1.json .. m200.json.

Levels 1-20 are drawn by hand (hand_levels.py); levels 21-200 are generated here from the level
number alone (a random.Random seeded with it). Each level's move limit, or a timed level's
score goal, is then set for the target pass-rate curve from the measurements in
calibration.json (tuning.py), so running the script again writes the same files.
Usage: tools/levels/make_levels.py [--check] [output folder]   (default: assets/maps)
With --check nothing is written: it names the files that differ from what it would write and
the levels whose measurement is stale, and exits 1 when there is any.
"""

import json
import os
import random
import sys

import tuning
from grid import *  # noqa: F401,F403
from hand_levels import hand_levels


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


def tier_of(n):
    return min((n - 21) // 30, 5)  # 0..5: more obstacles and colours as levels go on


def star_base(n, moves, seconds):
    """The one-star score of a generated level: what its moves or seconds give at a steady pace."""
    if seconds:
        return 30 * seconds + 300 * tier_of(n)
    return 60 * moves + 400 * tier_of(n)


def generated_stars(n, moves, seconds, goals):
    """One star for the goal of a timed level, else for a steady pace or the score goal."""
    if seconds:
        star1 = goals[W_SCORE]
    else:
        star1 = round(max(star_base(n, moves, seconds), goals.get(W_SCORE, 0)), -2)
    return star1, star1 * 2, star1 * 3


def generated_level(n):
    rng = random.Random(n * 7919 + 17)
    tier = tier_of(n)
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
        # From tier 3 on, floors of two layers, every other picked cell (and its mirror).
        double = tier >= 3
        for k, cell in enumerate(pick(8 + tier * 2 if not double else 4 + tier)):
            for i in mirror([cell]):
                layers = 2 if double and k % 2 == 0 else 1
                blocks[i] = field(field(blocks[i], MID_TYPE, 1), MID_NUM, layers)
    elif theme == "lock":
        for i in mirror(pick(5 + tier)):
            blocks[i] = field(field(blocks[i], TOP_TYPE, T_LOCK), TOP_NUM, 1)
    elif theme == "gold":
        for c in range(COLS):
            i = bottom[c] * COLS + c
            blocks[i] = field(blocks[i], BOTTOM, B_MAGNET)
        # Two gold pieces to bring down, two on the board at once: one at a time made the
        # bot spend three times the moves of any other goal waiting for the next to fall.
        goals[W_GOLD] = 1 if n in GOLD_TIP_LEVELS else 2
        extra["gold"] = 2
        moves += 4
    elif theme == "virus":
        # Four viruses are gone in about five moves; levels without a tutorial step have six.
        for i in mirror(pick(2 + tier // 2 + (n not in TUTORIAL_GEMS))):
            blocks[i] = field(field(blocks[i], TOP_TYPE, T_VIRUS), TOP_NUM, 1)
    # A sprinkling of second obstacles from tier 2 on.
    if tier >= 2 and theme not in ("stone", "timed"):
        for i in mirror(pick(1 + tier // 2)):
            if get(blocks[i], TOP_TYPE) == 0 and get(blocks[i], BOTTOM) == B_NORMAL:
                blocks[i] = field(field(blocks[i], TOP_TYPE, T_STONE), TOP_NUM, 1)
    if tier >= 3 and rng.random() < 0.3:
        c = rng.choice([2, 6])
        i = (top[c] - 1) * COLS + c
        blocks[i] = field(blocks[i], BOTTOM, B_COIL)
    if tier >= 1 and rng.random() < 0.25:
        extra["eggs"] = 1
    # Time bombs fall only into virus levels, which are won in few moves: on longer levels a
    # bomb with ten moves went off in half the plays whatever the move limit.
    if tier >= 2 and rng.random() < 0.2 and theme == "virus":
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
    if theme == "timed":
        seconds = 60 + 10 * rng.randint(0, 3)
        moves = 0
        goals = {W_SCORE: round(star_base(n, 0, seconds), -2)}
        extra = {"time_gems": 2}
    elif theme == "colors" or not goals:
        for colour in rng.sample(range(colors), 2 if tier < 3 else 3):
            goals[colour] = round(moves * (0.9 if colors == 5 else 0.75) + tier, 0)
    elif theme == "score":
        goals[W_SCORE] = round(star_base(n, moves, 0), -2)
    return level(colors, moves=moves, seconds=seconds, stars=generated_stars(n, moves, seconds, goals),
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


# Levels whose tutorial tip is about gold after it was first met (the first, 38 and 44, ask for
# two): they ask for one, with stones or another board shape in its way.
GOLD_TIP_LEVELS = (67, 81)
# Levels whose tutorial tip explains time bombs start with two of them, with twenty moves each.
BOMB_TIP_LEVELS = (82, 99)
BOMB_CELLS = (38, 42)


def add_tutorial_gems(n, data):
    for cell, code in TUTORIAL_GEMS.get(n, {}).items():
        block = data["Blocks"][cell]
        assert get(block, BOTTOM) == B_NORMAL and get(block, TOP_TYPE) == 0, (n, cell)
        data["Gems"][cell] = code
    if n in BOMB_TIP_LEVELS:
        for cell in BOMB_CELLS:
            block = data["Blocks"][cell]
            assert get(block, BOTTOM) == B_NORMAL and get(block, TOP_TYPE) == 0, (n, cell)
            data["Gems"][cell] = 3000 + 20 * 10


def draft_levels():
    """Every level's design as drawn or generated, with its knob as drawn, by its number
    before placement (which is the number its generator was seeded with)."""
    levels = hand_levels()
    for n in range(21, 201):
        levels[n] = generated_level(n)
        add_tutorial_gems(n, levels[n])
    return levels


def with_knob(n, data, entry, target):
    """The level with its move limit (or a timed level's score goal) read off its measured
    distribution for `target`. Levels 1-20 keep at least their drawn moves and at most their
    drawn score goal: the knob only makes them easier."""
    out = json.loads(json.dumps(data))
    goals = {slot: v for slot, v in enumerate(out["WinConditions"]) if v}
    if n <= tuning.FIRST_LEVELS:
        knob = tuning.knob_for(entry, target, at_least=True)
        if tuning.is_timed(out):
            out["WinConditions"][W_SCORE] = min(knob, goals[W_SCORE])
        else:
            out["LoseConditions"][1] = max(knob, out["LoseConditions"][1])
        return out
    knob = tuning.knob_for(entry, target, at_least=False)
    seconds = out["LoseConditions"][0]
    if seconds:
        out["WinConditions"][W_SCORE] = goals[W_SCORE] = knob
    else:
        out["LoseConditions"][1] = knob
    stars = generated_stars(n, out["LoseConditions"][1], seconds, goals)
    out["Star1Score"], out["Star2Score"], out["Star3Score"] = stars
    return out


def tuned_levels(calibration=None):
    """Every level with its knob set for the target curve, its contents placed within its
    tooth (tuning.placement); and the designs whose measurement is missing or no longer
    matches them (they keep their drawn knob and place)."""
    drafts = draft_levels()
    calibration = tuning.load_calibration() if calibration is None else calibration
    fresh = {n: calibration[n] for n, data in drafts.items()
             if n in calibration and calibration[n]["fingerprint"] == tuning.fingerprint(data)}
    design = tuning.placement(drafts, fresh)
    placed = {n: drafts[design[n]] for n in drafts}
    target = tuning.targets(placed)
    levels = {}
    for n, data in sorted(placed.items()):
        entry = fresh.get(design[n])
        levels[n] = with_knob(n, data, entry, target[n]) if entry else data
    return levels, sorted(set(drafts) - set(fresh))


KEY_ORDER = ["MaxColorCount", "MaxGoldCount", "MaxGemTimeCount", "MaxGemEggCount",
             "MaxGemTimebombCount", "Star1Score", "Star2Score", "Star3Score", "WinConditions",
             "LoseConditions", "Blocks", "Gems"]


def level_text(data):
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
    return "\n".join(lines) + "\n"


def write(folder, n, data):
    with open(os.path.join(folder, "m%d.json" % n), "w") as out:
        out.write(level_text(data))


def same_file(folder, n, data):
    path = os.path.join(folder, "m%d.json" % n)
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        return f.read() == level_text(data)


USAGE = "usage: tools/levels/make_levels.py [--check] [output folder]"


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == "--check"
    args = args[1:] if check else args
    if args == ["--help"]:
        print(USAGE)
        return
    # Another option (a typo) is not taken for the output folder.
    if len(args) > 1 or any(a.startswith("-") for a in args):
        print(USAGE, file=sys.stderr)
        sys.exit(2)
    here = os.path.dirname(os.path.abspath(__file__))
    folder = args[0] if args else os.path.join(here, "..", "..", "assets", "maps")
    levels, stale = tuned_levels()
    if stale:
        print("not measured for what they are now (run tools/levels/calibrate.py): " +
              " ".join(str(n) for n in stale), file=sys.stderr)
    if check:
        differ = [n for n, data in levels.items() if not same_file(folder, n, data)]
        for n in differ:
            print("%s: not what tools/levels/make_levels.py writes" %
                  os.path.join(folder, "m%d.json" % n), file=sys.stderr)
        sys.exit(1 if differ or stale else 0)
    os.makedirs(folder, exist_ok=True)
    for n, data in sorted(levels.items()):
        write(folder, n, data)


if __name__ == "__main__":
    main()
