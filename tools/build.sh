#!/usr/bin/env bash
# Configures (once) and builds the whole tree into ./build with ccache and Ninja.
#   OV_WERROR=1   compiler warnings are errors (CI sets it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${OV_BUILD_DIR:-$root/build}"
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
werror=OFF
if [ "${OV_WERROR:-0}" = "1" ]; then werror=ON; fi
if [ ! -f "$build/build.ninja" ] || [ "$werror" = ON ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_WERROR=$werror >&2
fi
cmake --build "$build" -j "$(nproc)" >&2
