#!/usr/bin/env bash
# Configures (once) and builds the whole tree into ./build with ccache and Ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${OV_BUILD_DIR:-$root/build}"
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build" -j "$(nproc)" >&2
