#!/usr/bin/env bash
# Builds everything warning-free and runs every test twice: once plainly and
# once under AddressSanitizer with UndefinedBehaviorSanitizer; then runs each
# fuzz target for a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh

jobs=$(nproc)

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== plain build and tests"
build_and_test build
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
build_and_test build-asan -DQV_SANITIZE=ON -DQV_BENCHMARKS=OFF

if [ -d fuzz ]; then
  echo "== fuzz targets"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQV_FUZZERS=ON -DQV_BENCHMARKS=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzzers
  for target in build-fuzz/bin/fuzz_*; do
    [ -x "$target" ] || continue
    corpus="fuzz/corpus/$(basename "$target")"
    mkdir -p "build-fuzz/corpus/$(basename "$target")"
    echo "-- $(basename "$target")"
    "$target" -max_total_time="${QV_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 \
      "build-fuzz/corpus/$(basename "$target")" $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 3
  done
fi
echo "all tests passed"
