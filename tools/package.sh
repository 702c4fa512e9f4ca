#!/usr/bin/env bash
# Builds the Debian package of the game: build/orvane_<version>_<arch>.deb. Its dependencies
# come from dpkg-shlibdeps (the runtime packages of what the programs link) plus the CJK font.
#   bash tools/package.sh
#   sudo apt-get install ./build/orvane_*.deb      # then: orvane, ovlaunch, modrel, ovtool
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${OV_BUILD_DIR:-$root/build}"
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
cd "$build"
rm -f orvane_*.deb
cpack -G DEB -B "$build" >&2
rm -rf "$build/_CPack_Packages"
ls "$build"/orvane_*.deb
