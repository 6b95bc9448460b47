#!/usr/bin/env python3
"""Writes the per-level leaderboards assets/rankinfo/rankinfo_1.json .. rankinfo_200.json.

Each file holds the other players of one level's local leaderboard: nine entries with a
name, a portrait ("portrait_<n>.png" inside "rankpic/") and a score spread around the
level's three star scores (read from assets/maps/m<level>.json). Names and portraits are
our own. A random.Random seeded with the level number picks them, so running the script
again writes the same files. Every fifth level has two entries on the same score, so that
ties show up in play. Usage: tools/rankinfo/make_rankinfo.py [assets folder] (default: assets)
"""

import json
import os
import random
import sys

LEVELS = 200
ENTRIES = 9
PORTRAITS = 16
NAMES = [
    "Ada", "Bruno", "Clara", "Dmitri", "Elif", "Farid", "Greta", "Hugo", "Ines", "Jonas",
    "Kaia", "Lenny", "Mira", "Nico", "Oona", "Pavel", "Quinn", "Rosa", "Sami", "Tilda",
    "Umar", "Vera", "Wim", "Xenia", "Yusuf", "Zora", "Bea", "Cosmo", "Dalia", "Emil",
    "Fleur", "Gus",
]
# Score factors of the star scores: below one star, between the stars, above three stars.
SPREAD = [(1, 0.55, 0.95), (1, 1.0, 1.4), (2, 0.95, 1.2), (3, 0.9, 1.05), (3, 1.05, 1.6)]


def star_scores(assets, level):
    with open(os.path.join(assets, "maps", "m%d.json" % level), encoding="utf-8") as f:
        data = json.load(f)
    return {1: data["Star1Score"], 2: data["Star2Score"], 3: data["Star3Score"]}


def entries(level, stars):
    rng = random.Random(level)
    names = rng.sample(NAMES, ENTRIES)
    result = []
    for i, name in enumerate(names):
        star, low, high = SPREAD[i % len(SPREAD)]
        score = int(stars[star] * rng.uniform(low, high)) // 10 * 10
        portrait = "portrait_%d.png" % rng.randint(1, PORTRAITS)
        result.append({"name": name, "picPath": portrait, "score": max(score, 10)})
    if level % 5 == 0:
        result[1]["score"] = result[0]["score"]
    result.sort(key=lambda e: -e["score"])
    return result


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    out = os.path.join(assets, "rankinfo")
    os.makedirs(out, exist_ok=True)
    for level in range(1, LEVELS + 1):
        rows = entries(level, star_scores(assets, level))
        lines = ",\n".join("  " + json.dumps(row, ensure_ascii=False) for row in rows)
        with open(os.path.join(out, "rankinfo_%d.json" % level), "w", encoding="utf-8") as f:
            f.write("[\n" + lines + "\n]\n")


if __name__ == "__main__":
    main()
