"""The difficulty curve of the shipped levels and the knob that puts each level on it.

The target is a pass rate per level for the bot at its default skill (docs/levels.md):
levels 1-20 all but certain, then a saw-tooth of ten-level teeth that each start easy and end
on a hard level, and every level that brings something new (a tutorial tip, or a piece,
obstacle or goal no earlier level had) easy.

Each level has one knob: its move limit, or the score goal of a timed level. The knob is read
off the level's measured distribution in tools/levels/calibration.json (written by
tools/levels/calibrate.py): the moves each play needed to meet the goals with an open move
limit, or the score each play reached when the clock ran out. The pass rate at a limit of M
moves is the share of plays that needed at most M, so the level gets the M whose share is
nearest its target. A level whose contents changed since it was measured keeps its drawn knob
and is named as stale until it is measured again.
"""

import hashlib
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CALIBRATION = os.path.join(HERE, "calibration.json")

# Target pass rates.
FIRST_LEVELS = 20
FIRST_TARGET = 0.97  # levels 1-20: a new player should not get stuck while learning
TOOTH = 10           # levels per tooth of the saw, from level 21
PEAK = 0.88          # the first level of a tooth
VALLEY = 0.35        # the last level of a tooth that brings nothing new
INTRO_TARGET = 0.85  # a level that brings something new

# Knob bounds: a move limit a player takes seriously, and one that still fits the HUD.
MIN_MOVES = 8
MAX_MOVES = 60
# Levels with a tutorial step (game/progress/DataManagerHelp.cpp); they introduce what the
# step's tip explains.
TUTORIAL_LEVELS = (1, 2, 3, 4, 5, 6, 8, 11, 14, 16, 29, 35, 37, 38, 39, 40, 41, 44, 57, 59,
                   67, 75, 81, 82, 99)

# Field shifts of a block code (as in make_levels.py).
_BOTTOM, _MID_NUM, _MID_TYPE, _TOP_NUM, _TOP_TYPE = 4, 8, 12, 16, 20
_TOPS = {1: "stone", 2: "dirt", 3: "lock", 4: "cover", 5: "virus", 6: "nest"}
_BOTTOMS = {2: "rope", 3: "door", 5: "dirt source", 6: "magnet", 7: "coil gun"}
_GOALS = {6: "score goal", 7: "gold goal", 8: "stone goal", 9: "floor goal", 10: "lock goal",
          11: "virus goal"}


def _get(code, shift):
    return (code >> shift) & 0xF


def features(data):
    """What a player meets on a level: obstacles and their layers, cells, pieces, goals."""
    found = set()
    for code in data["Blocks"]:
        if _get(code, _TOP_NUM) and _get(code, _TOP_TYPE) in _TOPS:
            found.add("%s x%d" % (_TOPS[_get(code, _TOP_TYPE)], _get(code, _TOP_NUM)))
        if _get(code, _MID_TYPE) == 1 and _get(code, _MID_NUM):
            found.add("floor x%d" % _get(code, _MID_NUM))
        if _get(code, _BOTTOM) in _BOTTOMS:
            found.add(_BOTTOMS[_get(code, _BOTTOM)])
    for key, name in (("MaxGoldCount", "gold"), ("MaxGemTimeCount", "time gems"),
                      ("MaxGemEggCount", "eggs"), ("MaxGemTimebombCount", "time bombs")):
        if data[key]:
            found.add(name)
    if any(code >= 3000 for code in data["Gems"]):
        found.add("time bombs")
    goals = data["WinConditions"]
    for slot, name in _GOALS.items():
        if goals[slot]:
            found.add(name)
    found.add("%d colour goals" % sum(1 for slot in range(6) if goals[slot]))
    found.add("%d colours" % data["MaxColorCount"])
    if data["LoseConditions"][0]:
        found.add("clock")
    return found


def introductions(levels):
    """Level -> what it brings that no earlier level had (tutorial levels bring their tip)."""
    seen = set()
    intro = {}
    for n in sorted(levels):
        new = features(levels[n]) - seen
        seen |= new
        if new or n in TUTORIAL_LEVELS:
            intro[n] = sorted(new) or ["tutorial tip"]
    return intro


def targets(levels):
    """Level -> target pass rate."""
    intro = introductions(levels)
    out = {}
    for n in levels:
        if n <= FIRST_LEVELS:
            out[n] = FIRST_TARGET
    last = max(levels)
    for first in range(FIRST_LEVELS + 1, last + 1, TOOTH):
        tooth = [n for n in range(first, min(first + TOOTH, last + 1)) if n in levels]
        plain = [n for n in tooth if n not in intro]
        for n in tooth:
            if n in intro:
                out[n] = INTRO_TARGET
        # The tooth's plain levels fall evenly from its peak to its valley.
        for k, n in enumerate(plain):
            out[n] = PEAK - (PEAK - VALLEY) * k / max(len(plain) - 1, 1)
    return out


def hardness(entry):
    """The median of the moves the plays needed (a play that never got there counts as
    endless)."""
    values = sorted(v if v >= 0 else 10 ** 6 for v in entry["values"])
    return values[len(values) // 2]


def placement(designs, measured):
    """Level -> the design it shows. Within each tooth the move-limited designs that bring
    nothing new and have no tutorial step are placed from the one the bot finds easiest to
    the hardest, so the hardest falls on the tooth's valley and the easiest on its peak; the
    rest (timed levels, tutorial levels and levels that bring something new) keep their
    number. A tooth with a design not measured yet keeps its order."""
    intro = introductions(designs)
    place = {n: n for n in designs}
    last = max(designs)
    for first in range(FIRST_LEVELS + 1, last + 1, TOOTH):
        movable = [n for n in range(first, min(first + TOOTH, last + 1))
                   if n in designs and n not in intro and not is_timed(designs[n])]
        if not all(n in measured for n in movable):
            continue
        ranked = sorted(movable, key=lambda n: hardness(measured[n]))
        for number, design in zip(movable, ranked):
            place[number] = design
    return place


def is_timed(data):
    return data["LoseConditions"][0] > 0


def fingerprint(data):
    """A hash of everything on a level but its knob and its stars, which do not change play."""
    content = dict(data)
    content.pop("Star1Score")
    content.pop("Star2Score")
    content.pop("Star3Score")
    content["LoseConditions"] = [data["LoseConditions"][0], 0]
    if is_timed(data):
        goals = list(data["WinConditions"])
        goals[6] = 0
        content["WinConditions"] = goals
    text = json.dumps(content, sort_keys=True)
    return hashlib.sha1(text.encode()).hexdigest()[:16]


def open_limit(data):
    """The level with its knob opened for measuring: many more moves, or a score goal of 1."""
    out = json.loads(json.dumps(data))
    if is_timed(out):
        out["WinConditions"][6] = 1
    else:
        out["LoseConditions"][1] = min(3 * out["LoseConditions"][1], 100)
    return out


def load_calibration(path=CALIBRATION):
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return {int(k): v for k, v in json.load(f).items()}


def save_calibration(calibration, path=CALIBRATION):
    lines = ['  "%d": %s' % (n, json.dumps(calibration[n], sort_keys=True))
             for n in sorted(calibration)]
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")


def pass_rate_at(entry, knob):
    """The measured share of plays that pass with move limit (or score goal) `knob`."""
    values = entry["values"]
    plays = entry["plays"]
    if entry["kind"] == "moves":
        return sum(1 for v in values if 0 <= v <= knob) / plays
    return sum(1 for v in values if v >= knob) / plays


def knob_for(entry, target, at_least):
    """The move limit or score goal whose measured pass rate is nearest `target` (with
    `at_least`, the hardest one that still reaches it)."""
    if entry["kind"] == "moves":
        choices = range(MIN_MOVES, MAX_MOVES + 1)
    else:
        scores = sorted(v for v in entry["values"] if v > 0)
        choices = sorted({max(100, v // 100 * 100) for v in scores}) or [100]
    best = None
    for knob in choices:
        rate = pass_rate_at(entry, knob)
        if at_least:
            if rate >= target and (best is None or _harder(entry, knob, best)):
                best = knob
        elif best is None or abs(rate - target) < abs(pass_rate_at(entry, best) - target):
            best = knob
    if best is None:  # not reachable: the easiest knob there is
        best = choices[-1] if entry["kind"] == "moves" else choices[0]
    return best


def _harder(entry, knob, other):
    return knob < other if entry["kind"] == "moves" else knob > other
