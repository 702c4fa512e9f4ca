#!/usr/bin/env bash
# Builds every libFuzzer target (clang, AddressSanitizer + UBSan) and runs each one for a
# bounded time, starting from the seed files the target generates itself. Fails when a
# target finds a crash, a leak or undefined behaviour.
#   OV_FUZZ_SECONDS   seconds of fuzzing per target (default 60)
#   OV_FUZZ_BUILD_DIR build directory (default build-fuzz beside the sources)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${OV_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${OV_FUZZ_SECONDS:-60}"

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (tools/setup.sh installs it)" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DOV_FUZZ=ON -DOV_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  >/dev/null
cmake --build "$build"

mapfile -t targets < <(find "$build" -maxdepth 3 -type f -executable -name '*_fuzz' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets were built" >&2
  exit 1
fi

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  seeds="$build/seeds/$name"
  artifacts="$build/crashes/$name"
  rm -rf "$seeds"
  mkdir -p "$corpus" "$seeds" "$artifacts"
  # A target writes its seeds when asked; one that cannot simply runs no input (-runs=0).
  OV_FUZZ_SEEDS="$seeds" "$target" -runs=0 >/dev/null 2>&1 || true
  echo "fuzz: $name for ${seconds}s ($(find "$seeds" -type f | wc -l) seeds)"
  if ! "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$build/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; last lines of $build/$name.log:" >&2
    tail -n 40 "$build/$name.log" >&2
    status=1
  else
    grep -E '^(stat::number_of_executed_units|Done )' "$build/$name.log" || true
  fi
done
exit $status
