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
import json
import os
import subprocess
import sys

LINES = ["简单", "普通", "困难", "变态"]


def seed_range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--mod", default=None, help="the mod directory (default: the build's ov)")
    parser.add_argument("--map", default="skirmish4")
    parser.add_argument("--levels", default="1,2,3")
    parser.add_argument("--seeds", default="1-20", type=seed_range)
    parser.add_argument("--seconds", default=3600, type=int)
    parser.add_argument("--jobs", default=os.cpu_count() or 2, type=int)
    args = parser.parse_args()
    ovtool = os.path.join(args.build, "ovtool")
    mod = args.mod or os.path.join(args.build, "ov")

    def winner(level, race, easy_race, seed):
        command = [ovtool, "battle", os.path.join(mod, "map", args.map + ".ovm"), "--mod", mod, "--seed",
                   str(seed), "--seconds", str(args.seconds), "--json", "--side", f"{race}:-1:3:{level}",
                   "--side", f"{easy_race}:-1:3:0"]
        run = subprocess.run(command, capture_output=True, text=True)
        return json.loads(run.stdout)["result"]["winner"] if run.returncode == 0 else None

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
