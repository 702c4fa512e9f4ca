#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless: under Xvfb
# with Mesa's software renderer when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
build="${OV_BUILD_DIR:-$root/build}"

export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest_cmd=(ctest --test-dir "$build" --output-on-failure -j 2)
if [ -z "${DISPLAY:-}" ]; then
  # -noreset: the server would otherwise reset whenever its last client leaves, refusing the
  # next test program that connects in that moment.
  xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset" "${ctest_cmd[@]}"
else
  "${ctest_cmd[@]}"
fi

# The Debian package (tools/package.sh) takes seconds once the tree is built; it must build and
# carry the programs.
if [ "${OV_SKIP_PACKAGE:-0}" != "1" ]; then
  (cd "$build" && rm -f orvane_*.deb && cpack -G DEB -B "$build" >/dev/null && rm -rf _CPack_Packages)
  # grep reads the whole listing (no -q): stopping at the first match would end dpkg-deb with
  # a broken pipe, which pipefail reports as a failure.
  dpkg-deb -c "$build"/orvane_*.deb | grep '\./usr/bin/orvane$' >/dev/null
fi

# A soak of about two minutes: an hour of simulated battle headless (seconds on the clock) and
# ninety seconds of the windowed game, half a minute in its menus and a minute in a skirmish
# (OV_SKIP_SOAK=1 skips it).
if [ "${OV_SKIP_SOAK:-0}" != "1" ]; then
  OV_BUILD_DIR="$build" bash "$root/tools/soak.sh" --simulated 60 --window 90
fi

# Fuzz targets run for a bounded time under AddressSanitizer and UBSan.
if [ -x "$root/tools/fuzz.sh" ] && [ "${OV_SKIP_FUZZ:-0}" != "1" ]; then
  bash "$root/tools/fuzz.sh"
fi
