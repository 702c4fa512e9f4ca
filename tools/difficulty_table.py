#!/usr/bin/env python3
"""Plays each difficulty line against 简单 with `ovtool battle` and counts the wins.

Two sides on the map, three commanders each: the line under test is team 0, 简单 is team 1, for
every ordered pair of the races (so each race plays both sides of every match-up), over the
seeds asked for.

    python3 tools/difficulty_table.py [--build DIR] [--mod DIR] [--map NAME] [--levels 1,2,3]
                                      [--seeds 1-20] [--seconds 3600] [--jobs N]
"""
import argparse
import concurrent.futures
import itertools
import sys

from ovbattle import add_common_options, battle

LINES = ["简单", "普通", "困难", "变态"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_common_options(parser, seeds="1-20", seconds=3600)
    parser.add_argument("--levels", default="1,2,3")
    args = parser.parse_args()

    def winner(level, race, easy_race, seed):
        result, _ = battle(args, seed, [f"{race}:-1:3:{level}", f"{easy_race}:-1:3:0"])
        return result["result"]["winner"] if result else None

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        for level in (int(x) for x in args.levels.split(",")):
            for race, easy_race in itertools.permutations((1, 2, 3), 2):
                results = list(pool.map(lambda s: winner(level, race, easy_race, s), args.seeds))
                failed += results.count(None)
                won, lost = results.count(0), results.count(1)
                print(f"{LINES[level]} race {race} against 简单 race {easy_race}: won {won} of {len(results)}, "
                      f"lost {lost}, undecided {len(results) - won - lost - results.count(None)}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
