#!/usr/bin/env python3
"""Plays computer-only skirmishes with `ovtool battle` and prints who won and when.

For balancing a mod: every side count and seed asked for is one headless battle; the table shows
the winner and the simulated seconds of each, with the buildings built, units lost and repairs
per team, and how many battles ended before the time limit.

    python3 tools/battle_table.py [--build DIR] [--mod DIR] [--map NAME] [--sides 2,3,4]
                                  [--seeds 1-10] [--seconds 10800] [--level 1] [--commanders 3]
                                  [--races 1,2,3] [--jobs N]

Races are given to the sides in turn (1, 2, 3, 1 for four sides by default); the level is the
difficulty line of every side (1 is 普通, the game's own rules).
"""
import argparse
import concurrent.futures
import sys

from ovbattle import add_common_options, battle


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_common_options(parser, seeds="1-10", seconds=10800)
    parser.add_argument("--sides", default="2,3,4")
    parser.add_argument("--level", default=1, type=int)
    parser.add_argument("--commanders", default=3, type=int)
    parser.add_argument("--races", default="1,2,3")
    args = parser.parse_args()
    races = [int(r) for r in args.races.split(",")]
    sides = [int(n) for n in args.sides.split(",")]

    def one(count, seed):
        return battle(args, seed, [f"{races[i % len(races)]}:-1:{args.commanders}:{args.level}" for i in range(count)])

    jobs = [(n, s) for n in sides for s in args.seeds]
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        results = list(pool.map(lambda job: one(*job), jobs))

    failed = 0
    for count in sides:
        rows = [(s, r) for (n, s), r in zip(jobs, results) if n == count]
        ended = sum(1 for _, (j, _) in rows if j and j["result"]["winner"] >= 0)
        print(f"{count} sides: {ended} of {len(rows)} ended within {args.seconds} s")
        for seed, (j, error) in rows:
            if not j:
                failed += 1
                print(f"  seed {seed:3}: failed: {error}")
                continue
            winner = j["result"]["winner"]
            teams = j["teams"]
            per_team = "  ".join(
                f"{t['raceName']} built {t['built']} lost {t['lost']} repairs {t['repairs']}" for t in teams)
            outcome = f"team {winner} wins" if winner >= 0 else "undecided"
            print(f"  seed {seed:3}: {outcome:12} {j['result']['seconds']:8.0f} s   {per_team}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
