"""What the balancing scripts share: their common options and one headless battle through ovtool."""
import json
import os
import subprocess


def seed_range(text):
    """'1-10' or '7' as a range of seeds."""
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def add_common_options(parser, seeds, seconds):
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--mod", default=None, help="the mod directory (default: the build's ov)")
    parser.add_argument("--map", default="skirmish4")
    parser.add_argument("--seeds", default=seeds, type=seed_range)
    parser.add_argument("--seconds", default=seconds, type=int)
    parser.add_argument("--jobs", default=os.cpu_count() or 2, type=int)


def battle(args, seed, sides):
    """One battle of `sides` ("RACE:ALLY:COMMANDERS:LEVEL" each): (ovtool's JSON, None) or (None, error)."""
    mod = args.mod or os.path.join(args.build, "ov")
    command = [os.path.join(args.build, "ovtool"), "battle", os.path.join(mod, "map", args.map + ".ovm"), "--mod",
               mod, "--seed", str(seed), "--seconds", str(args.seconds), "--json"]
    for side in sides:
        command += ["--side", side]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        return None, (run.stderr.strip().splitlines() or ["no output"])[-1]
    return json.loads(run.stdout), None
