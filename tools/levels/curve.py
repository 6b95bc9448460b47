#!/usr/bin/env python3
"""Compares a measured sweep with the target curve and says whether the curve is fair.

Reads the JSON lines of `match3-sim --out` and prints each level's pass rate beside its
target, then the verdict on the rules of docs/levels.md: levels 1-20 above 90 %; in every
ten-level tooth from level 21 the hardest level between 25 % and 45 % and the easiest above
70 %; every level that brings something new above 70 %; no level below 5 %. Exits 1 when a
rule is broken. Usage: tools/levels/curve.py SWEEP.jsonl [--table]
(--table: every level, not only those off their target by more than ten points).
"""

import json
import sys

import make_levels
import tuning

FIRST_LEVELS_ABOVE = 0.90
VALLEY_LOW, VALLEY_HIGH = 0.25, 0.45
PEAK_ABOVE = 0.70
FLOOR = 0.05


def read_sweep(path):
    rates = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            entry = json.loads(line)
            rates[entry["level"]] = (entry["pass_rate"], entry["plays"])
    return rates


def verdict(rates, intro):
    """The broken rules, one text each, and the teeth as (first, last, valley, peak)."""
    problems = []
    for n in sorted(rates):
        rate = rates[n][0]
        if n <= tuning.FIRST_LEVELS and rate <= FIRST_LEVELS_ABOVE:
            problems.append("level %d: %.0f %%, not above 90 %%" % (n, 100 * rate))
        if rate < FLOOR:
            problems.append("level %d: %.0f %%, below 5 %%" % (n, 100 * rate))
        if n in intro and n > tuning.FIRST_LEVELS and rate <= PEAK_ABOVE:
            problems.append("level %d brings %s but passes %.0f %%, not above 70 %%" %
                            (n, ", ".join(intro[n]), 100 * rate))
    teeth = []
    last = max(rates)
    for first in range(tuning.FIRST_LEVELS + 1, last + 1, tuning.TOOTH):
        tooth = [n for n in range(first, first + tuning.TOOTH) if n in rates]
        if not tooth:
            continue
        valley = min(tooth, key=lambda n: rates[n][0])
        peak = max(tooth, key=lambda n: rates[n][0])
        teeth.append((tooth[0], tooth[-1], valley, peak))
        if not VALLEY_LOW <= rates[valley][0] <= VALLEY_HIGH:
            problems.append("levels %d-%d: the hardest, %d, passes %.0f %%, not 25-45 %%" %
                            (tooth[0], tooth[-1], valley, 100 * rates[valley][0]))
        if rates[peak][0] <= PEAK_ABOVE:
            problems.append("levels %d-%d: the easiest, %d, passes %.0f %%, not above 70 %%" %
                            (tooth[0], tooth[-1], peak, 100 * rates[peak][0]))
    return problems, teeth


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    rates = read_sweep(args[0])
    levels, _ = make_levels.tuned_levels()
    target = tuning.targets(levels)
    intro = tuning.introductions(levels)
    for n in sorted(rates):
        rate = rates[n][0]
        if "--table" in sys.argv or abs(rate - target.get(n, rate)) > 0.10:
            print("level %3d  %5.1f %%  target %3.0f %%  %s" %
                  (n, 100 * rate, 100 * target.get(n, 0), ", ".join(intro.get(n, []))))
    problems, teeth = verdict(rates, intro)
    for first, last, valley, peak in teeth:
        print("levels %3d-%3d: hardest %3d at %3.0f %%, easiest %3d at %3.0f %%" %
              (first, last, valley, 100 * rates[valley][0], peak, 100 * rates[peak][0]))
    first = [rates[n][0] for n in rates if n <= tuning.FIRST_LEVELS]
    if first:
        print("levels 1-20: lowest %.0f %%" % (100 * min(first)))
    print("below 5 %%: %s" % (" ".join(str(n) for n in sorted(rates) if rates[n][0] < FLOOR)
                              or "none"))
    for problem in problems:
        print("unfair: " + problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
