#!/usr/bin/env python3
"""Measures how the bot fares on levels with their knob opened, into tools/levels/calibration.json.

For every level asked for, the level as drawn or generated (before tuning) is written with its
knob opened (tuning.open_limit: three times the moves, at most 100, or a timed level's score
goal of 1) into an asset folder of its own, and match3-sim plays it. Each play's moves used
when the goals were met (-1 when they never were) or its score when the clock ran out is kept,
with the level's fingerprint, so make_levels.py can read off the knob for any pass rate.

Usage: tools/levels/calibrate.py [--levels 21-200 | --stale] [--plays 200] [--seed 7]
                                 [--jobs 6] [--sim build/tools/sim/match3-sim]
                                 [--assets build/assets]
--stale measures only the levels whose measurement is missing or no longer matches them.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

import make_levels
import tuning

ROOT = os.path.abspath(os.path.join(tuning.HERE, "..", ".."))


def level_list(text):
    levels = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        levels.extend(range(int(first), int(last or first) + 1))
    return levels


def asset_folder(assets, levels, into):
    """A copy of `assets` made of links, with its own maps/ holding the opened levels."""
    for name in os.listdir(assets):
        if name != "maps":
            os.symlink(os.path.abspath(os.path.join(assets, name)), os.path.join(into, name))
    maps = os.path.join(into, "maps")
    os.makedirs(maps)
    for n, data in levels.items():
        make_levels.write(maps, n, data)


def measure(drafts, levels, args):
    folder = tempfile.mkdtemp(prefix="m3-calibrate-")
    try:
        # The simulator wants level 1 present, as every asset folder has it.
        opened = {n: tuning.open_limit(drafts[n]) for n in set(levels) | {1}}
        asset_folder(args.assets, opened, folder)
        plays_file = os.path.join(folder, "plays.jsonl")
        command = [args.sim, "--levels", ",".join(str(n) for n in levels), "--plays",
                   str(args.plays), "--seed", str(args.seed), "--jobs", str(args.jobs),
                   "--assets", folder, "--quiet", "--plays-out", plays_file]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        values = {n: [] for n in levels}
        with open(plays_file, encoding="utf-8") as f:
            for line in f:
                play = json.loads(line)
                n = play["level"]
                if not play["readable"]:
                    sys.exit("calibrate: level %d cannot be read" % n)
                if tuning.is_timed(drafts[n]):
                    values[n].append(play["score"])
                else:
                    values[n].append(play["moves_used"] if play["won"] else -1)
        return {n: {"fingerprint": tuning.fingerprint(drafts[n]),
                    "kind": "score" if tuning.is_timed(drafts[n]) else "moves",
                    "plays": len(values[n]), "seed": args.seed,
                    "open": opened[n]["LoseConditions"][1], "values": sorted(values[n])}
                for n in levels}
    finally:
        shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", default="1-200")
    parser.add_argument("--stale", action="store_true")
    parser.add_argument("--plays", type=int, default=200)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "tools", "sim", "match3-sim"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "build", "assets"))
    args = parser.parse_args()
    drafts = make_levels.draft_levels()
    calibration = tuning.load_calibration()
    if args.stale:
        levels = [n for n in sorted(drafts) if n not in calibration or
                  calibration[n]["fingerprint"] != tuning.fingerprint(drafts[n])]
    else:
        levels = level_list(args.levels)
    if not levels:
        print("calibrate: every level is measured")
        return
    calibration.update(measure(drafts, levels, args))
    tuning.save_calibration(calibration)
    print("calibrate: measured %d level(s), %d plays each" % (len(levels), args.plays))


if __name__ == "__main__":
    main()
