#!/usr/bin/env bash
# Prints the performance figures side by side, each the median of RUNS runs (default 3):
# frames of the game's window (empty frame, start screen, default skirmish map with glow on
# and off) at 1280 x 1024, the model and map load ratios, and the start-up time and resident
# memory against a minimal Qt OpenGL window. Runs under Xvfb when there is no display.
#   bash bench/report.sh            (after bash tools/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${OV_BUILD_DIR:-$root/build}"
runs="${RUNS:-3}"
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
x() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$@"
  else
    "$@"
  fi
}
# median VALUES...
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
# field OUTPUT PATTERN: the first number after PATTERN on its line
field() { printf '%s\n' "$1" | grep -F "$2" | head -1 | sed -E "s/.*$2[^0-9]*([0-9.]+).*/\1/"; }

declare -A values
add() { values[$1]="${values[$1]:-} $2"; }
for ((i = 0; i < runs; i++)); do
  out=$(x ./minimal_window_bench 2>/dev/null)
  add minimal_ms "$(field "$out" 'first frame:')"
  add minimal_mb "$(field "$out" 'resident memory:')"
  out=$(x ./frame_bench --startup 2>/dev/null)
  add game_ms "$(field "$out" 'first frame:')"
  add game_mb "$(field "$out" 'resident memory:')"
  out=$(x ./frame_bench 2>/dev/null)
  for key in 'empty frame:' 'start screen:' 'skirmish, glow on:' 'skirmish, glow off:'; do
    add "$key" "$(field "$out" "$key")"
  done
  out=$(./model_load_bench 2>/dev/null)
  add model_editor "$(printf '%s\n' "$out" | grep -E '^editor load' | sed -E 's/.*ratio ([0-9.]+).*/\1/')"
  add model_game "$(printf '%s\n' "$out" | grep -E '^game load' | sed -E 's/.*ratio ([0-9.]+).*/\1/')"
  out=$(./map_load_bench 2>/dev/null)
  add map_whole "$(printf '%s\n' "$out" | grep -E '^whole map load' | sed -E 's/.* ([0-9.]+) to the same as floats.*/\1/')"
  add map_first "$(printf '%s\n' "$out" | grep -E '^first load, new process' | sed -E 's/[^0-9]*([0-9.]+) ms.*/\1/')"
done

m() { median ${values[$1]}; }
empty=$(m 'empty frame:')
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
echo "medians of $runs runs"
printf '%-28s %10s frames/s\n' 'empty frame' "$empty"
for key in 'start screen:' 'skirmish, glow on:' 'skirmish, glow off:'; do
  v=$(m "$key")
  printf '%-28s %10s frames/s  cost %s x the empty frame\n' "${key%:}" "$v" "$(ratio "$empty" "$v")"
done
printf '%-28s %10s x the plain read\n' 'model load, editor' "$(m model_editor)"
printf '%-28s %10s x the plain read\n' 'model load, game + markers' "$(m model_game)"
printf '%-28s %10s x allocating and zeroing the grid as floats\n' 'map load, whole' "$(m map_whole)"
printf '%-28s %10s ms\n' 'map load, new process' "$(m map_first)"
printf '%-28s %10s ms   minimal window %s ms   ratio %s\n' 'start-up to first frame' "$(m game_ms)" \
  "$(m minimal_ms)" "$(ratio "$(m game_ms)" "$(m minimal_ms)")"
printf '%-28s %10s MB   minimal window %s MB   ratio %s\n' 'resident memory at start' "$(m game_mb)" \
  "$(m minimal_mb)" "$(ratio "$(m game_mb)" "$(m minimal_mb)")"
