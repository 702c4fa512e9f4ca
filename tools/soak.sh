#!/usr/bin/env bash
# Soak run: a computer-only battle of four sides headless for a stretch of simulated time at full
# speed, then the windowed game under Xvfb for a stretch of wall time. Both are sampled for their
# resident memory (the battle five times a second, the game once a second) and their log lines
# are counted by colour. The run fails on a
# crash, on resident memory that grows after the warm-up by more than the bound below, or on a
# red log line that is not expected.
#
#   bash tools/soak.sh [--simulated MINUTES] [--window SECONDS]
#
#   --simulated MINUTES  simulated time of the headless battle (default 60)
#   --window SECONDS     wall time of the windowed game (default 120; 0 skips it): a third in the
#                        menus of the program itself, the rest in skirmishes driven by the tests'
#                        game driver
#   OV_BUILD_DIR         the build directory (default build beside the sources)
#
# Warm-up is the first quarter of each run's samples (at least 5 of them); for the driven
# skirmishes the first half, as each new battle still fills the renderer's and allocator's caches. The bound on growth after
# it is 32 MiB or 15 % of the resident memory at the end of the warm-up, whichever is larger.
# Expected red lines: the game's "no audio device" line (a machine without sound, as under Xvfb).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OV_BUILD_DIR:-$root/build}"
minutes=60
window=120
while [ $# -gt 0 ]; do
  case "$1" in
    --simulated) minutes="$2"; shift 2 ;;
    --window) window="$2"; shift 2 ;;
    *) echo "usage: tools/soak.sh [--simulated MINUTES] [--window SECONDS]" >&2; exit 2 ;;
  esac
done
for program in ovtool orvane orvane_tests; do
  if [ ! -x "$build/$program" ] || [ ! -d "$build/ov/map" ]; then
    echo "soak: build the programs and the mod first (bash tools/build.sh)" >&2
    exit 2
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
expected_red='无法打开音频设备'
failed=0

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }

# Samples the process's resident memory five times a second into $2 until it ends.
sample() {
  local pid="$1" out="$2" kib
  while kill -0 "$pid" 2>/dev/null; do
    kib="$(rss_kib "$pid")"
    [ -n "$kib" ] && echo "$kib" >>"$out"
    sleep 0.2
  done
}

# Reports memory at the start, after the warm-up (the first 1/$3 of the samples, a quarter by
# default) and at the end of a run, and checks the bound.
check_memory() {
  local name="$1" samples="$2" share="${3:-4}"
  local count start warm end warmup bound
  count="$(wc -l <"$samples")"
  if [ "$count" -lt 2 ]; then
    echo "soak: $name: too short to sample ($count samples)"
    return 0
  fi
  warmup=$((count / share))
  [ "$warmup" -lt 5 ] && warmup=5
  [ "$warmup" -ge "$count" ] && warmup=$((count - 1))
  start="$(head -n 1 "$samples")"
  warm="$(sed -n "${warmup}p" "$samples")"
  end="$(tail -n 1 "$samples")"
  bound=$((warm * 15 / 100))
  [ "$bound" -lt 32768 ] && bound=32768
  printf 'soak: %s: resident memory %d MiB at the start, %d MiB after the warm-up (sample %d), %d MiB at the end (%d samples; bound +%d MiB)\n' \
    "$name" $((start / 1024)) $((warm / 1024)) "$warmup" $((end / 1024)) "$count" $((bound / 1024))
  if [ $((end - warm)) -gt "$bound" ]; then
    echo "soak: $name: FAILED: resident memory grew by $(((end - warm) / 1024)) MiB after the warm-up" >&2
    failed=1
  fi
}

# Counts the log lines of each colour ("[colour] text" with OV_LOG_COLOURS=1) and fails on an
# unexpected red one.
check_log() {
  local name="$1" log="$2"
  echo "soak: $name: log lines by colour: $(grep -oE '^\[[a-z#0-9]+\]' "$log" | sort | uniq -c | awk '{printf "%s %s, ", $2, $1}' | sed 's/, $//')"
  local red
  red="$(grep -E '^\[red\]' "$log" | grep -v "$expected_red" || true)"
  grep -E '^\[red\]' "$log" | sed "s/^/soak: $name: red line: /" || true
  if [ -n "$red" ]; then
    echo "soak: $name: FAILED: unexpected red lines" >&2
    failed=1
  fi
}

# 1. Headless: four computer sides of three commanders each on the four-side map for the whole
# time, decided or not.
seconds=$((minutes * 60))
echo "soak: headless: a four-side computer battle for $minutes min of simulated time"
OV_LOG_COLOURS=1 "$build/ovtool" battle "$build/ov/map/skirmish4.ovm" --side 1:-1:3:1 --side 2:-1:3:2 \
  --side 3:-1:3:3 --side 1:-1:3:0 \
  --seed 20 --seconds "$seconds" --full-time --timeline 600 >"$work/battle.txt" 2>"$work/battle.log" &
pid=$!
began=$(date +%s)
sample "$pid" "$work/battle.rss"
status=0
wait "$pid" || status=$?
echo "soak: headless: $(($(date +%s) - began)) s on the clock, exit status $status"
if [ "$status" -ne 0 ]; then
  echo "soak: headless: FAILED: ovtool battle ended with status $status" >&2
  tail -n 5 "$work/battle.log" >&2
  failed=1
fi
grep -E '^(ticks|result)' "$work/battle.txt" | sed 's/^/soak: headless: /' || true
check_memory headless "$work/battle.rss"
check_log headless "$work/battle.log"

# 2. The windowed game under Xvfb, on a scratch copy of the mod (its settings and replays stay
# there): the program itself for a third of the time, the copyright picture clicked away and the
# mouse wandering over the menus; then the game's engine and window driven by the test driver
# (orvane_tests' Soak test) through skirmish after skirmish with real keys and mouse.
menus=$((window / 3))
battles=$((window - menus))
if [ "$window" -gt 0 ]; then
  echo "soak: window: the game program under Xvfb for $menus s"
  mkdir -p "$work/game/ov"
  for entry in "$build/ov"/*; do
    [ "$(basename "$entry")" = config.xml ] || ln -s "$entry" "$work/game/ov/"
  done
  printf '<configs><config firstrun="0" fullscreen="0"/></configs>' >"$work/game/ov/config.xml"
  cat >"$work/window.sh" <<INNER
set -u
cd "$work/game"
OV_LOG_COLOURS=1 ALSOFT_DRIVERS=null "$build/orvane" 2>"$work/game.log" &
pid=\$!
echo "\$pid" >"$work/game.pid"
waited=0
while [ "\$waited" -lt "$menus" ] && kill -0 "\$pid" 2>/dev/null; do
  kib="\$(awk '/^VmRSS:/ {print \$2}' /proc/\$pid/status 2>/dev/null || true)"
  [ -n "\$kib" ] && echo "\$kib" >>"$work/game.rss"
  if command -v xdotool >/dev/null; then
    if [ "\$waited" -eq 8 ]; then xdotool mousemove 512 384 click 1 >/dev/null 2>&1 || true; fi
    xdotool mousemove \$((100 + RANDOM % 800)) \$((100 + RANDOM % 500)) >/dev/null 2>&1 || true
  fi
  sleep 1
  waited=\$((waited + 1))
done
if ! kill -0 "\$pid" 2>/dev/null; then
  wait "\$pid"; echo "ended:\$?" >"$work/game.status"; exit 0
fi
kill -TERM "\$pid"
status=0
wait "\$pid" || status=\$?
echo "stopped:\$status" >"$work/game.status"
INNER
  QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset" bash "$work/window.sh" || true
  result="$(cat "$work/game.status" 2>/dev/null || echo missing)"
  echo "soak: window: $result"
  case "$result" in
    stopped:0) ;;
    *)
      echo "soak: window: FAILED: the game did not run to the end and stop cleanly ($result)" >&2
      tail -n 5 "$work/game.log" >&2 || true
      failed=1
      ;;
  esac
  touch "$work/game.rss"
  check_memory window "$work/game.rss"
  check_log window "$work/game.log"

  echo "soak: battles: skirmishes in the game's window under Xvfb for $battles s"
  mkdir -p "$work/driver"
  cat >"$work/battles.sh" <<INNER
set -u
cd "$work/driver"
OV_BUILD_DIR="$build" OV_SOAK_SECONDS="$battles" OV_LOG_COLOURS=1 ALSOFT_DRIVERS=null \\
  "$build/orvane_tests" --gtest_filter='Soak.*' >"$work/driver.out" 2>"$work/driver.log" &
pid=\$!
waited=0
while kill -0 "\$pid" 2>/dev/null; do
  kib="\$(awk '/^VmRSS:/ {print \$2}' /proc/\$pid/status 2>/dev/null || true)"
  [ -n "\$kib" ] && echo "\$kib" >>"$work/driver.rss"
  sleep 1
  waited=\$((waited + 1))
  if [ "\$waited" -gt \$(($battles + 180)) ]; then kill -KILL "\$pid"; fi
done
status=0
wait "\$pid" || status=\$?
echo "\$status" >"$work/driver.status"
INNER
  QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset" bash "$work/battles.sh" || true
  result="$(cat "$work/driver.status" 2>/dev/null || echo missing)"
  rounds="$(grep -c '^\[white\] 开始新游戏' "$work/driver.log" || true)"
  echo "soak: battles: $rounds skirmishes, exit status $result"
  if [ "$result" != 0 ] || ! grep -q '^\[  PASSED  \] 1 test' "$work/driver.out"; then
    echo "soak: battles: FAILED: the driven game did not play to the end ($result)" >&2
    grep -E 'Failure|FAILED' -A3 "$work/driver.out" >&2 || true
    tail -n 5 "$work/driver.log" >&2 || true
    failed=1
  fi
  touch "$work/driver.rss"
  check_memory battles "$work/driver.rss" 2
  check_log battles "$work/driver.log"
fi

if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED" >&2
  exit 1
fi
echo "soak: passed"
