#!/usr/bin/env bash
# Installs what is missing, builds the programs and the default mod, and starts the game.
# Extra arguments name another mod directory inside the build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh"
cd "${OV_BUILD_DIR:-$root/build}"
exec ./orvane "$@"
