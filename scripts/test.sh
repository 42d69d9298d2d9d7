#!/usr/bin/env bash
# Builds everything warning-free, plainly (optimised, with the benchmarks and
# the main job) and under AddressSanitizer with UndefinedBehaviorSanitizer;
# runs every test in the sanitized build and, beside the sanitized build and
# its tests, each fuzz target for a short, bounded time. The last line counts the whole run: "N passed,
# N failed" (ctest's tests and the fuzz targets); the exit status is 0 only
# when nothing failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh

jobs=$(nproc)
passed=0
failed=0
summary=()

# Prints the counts; runs on every exit, so a build that fails still ends
# with them.
print_summary() {
  echo "== summary"
  local line
  for line in "${summary[@]}"; do echo "$line"; done
  echo "$passed passed, $failed failed"
}
trap print_summary EXIT

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build_and_test() {
  local name=$1 dir=$2; shift 2
  build "$dir" "$@"
  local log="$dir/ctest-output.log" status=0
  # Tests that run calls side by side say so (PROCESSORS).
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300) 2>&1 | tee "$log" || status=$?
  # ctest's own summary: "NN% tests passed, F tests failed out of T".
  local counts
  counts=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -n 1)
  if [ -z "$counts" ]; then
    summary+=("$name: ctest gave no summary (status $status)")
    failed=$((failed + 1))
    return
  fi
  local bad=${counts% *} total=${counts#* }
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  summary+=("$name: $((total - bad)) passed, $bad failed")
}

# Every build links with lld (scripts/bootstrap.sh installs it): about half
# the processor time of the default linker.
linker=-DQV_LINKER=lld

echo "== plain build"
# The tests run once, in the sanitized build below: compiling them a second
# time and running them plainly took about a fifth of the whole run. The
# plain build still compiles everything else warning-free at the optimised
# flags, the benchmarks and the main job among it, and makes what the other
# two builds take from it (the support modules, the fuzz targets' archives).
# Line tables (-g1) are all it needs of debug information: full debug
# information made every compile of the library, precompiler and benchmark
# sources a quarter to two fifths slower; a build of one's own keeps
# RelWithDebInfo.
build build "$linker" -DQV_TESTS=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build -j "$jobs" --target main_job
summary+=("plain: built")

# The fuzz targets: built and run beside the sanitized build and its tests,
# each target for its bounded time; their outcome is read at the end. Only
# the targets' own sources carry the fuzzer's instrumentation and debug
# information; the rest of the run time they link is the plain build's
# archives, not compiled again.
fuzz_targets() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    "$linker" -DQV_FUZZERS=ON -DQV_BENCHMARKS=OFF -DQV_FUZZ_LIBRARIES_FROM="$PWD/build" >/dev/null
  if ! cmake --build build-fuzz -j "$jobs" --target fuzzers; then
    echo "0 1" >build-fuzz/counts
    return
  fi
  local target name corpus fuzz_passed=0 fuzz_failed=0 status
  declare -A pids=()
  for target in build-fuzz/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="fuzz/corpus/$name"
    mkdir -p "build-fuzz/corpus/$name"
    "$target" -max_total_time="${QV_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 \
      "build-fuzz/corpus/$name" $( [ -d "$corpus" ] && echo "$corpus" ) \
      >"build-fuzz/$name.log" 2>&1 &
    pids[$name]=$!
  done
  for name in $(printf '%s\n' "${!pids[@]}" | sort); do
    echo "-- $name"
    status=0
    wait "${pids[$name]}" || status=$?
    if [ "$status" -eq 0 ]; then
      tail -n 3 "build-fuzz/$name.log"
      fuzz_passed=$((fuzz_passed + 1))
    else
      tail -n 40 "build-fuzz/$name.log"
      fuzz_failed=$((fuzz_failed + 1))
    fi
  done
  echo "$fuzz_passed $fuzz_failed" >build-fuzz/counts
}

fuzz_pid=
if [ -d fuzz ]; then
  mkdir -p build-fuzz
  rm -f build-fuzz/counts
  fuzz_targets >build-fuzz/run.log 2>&1 &
  fuzz_pid=$!
fi

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
# cobc's output is not instrumented: the support modules the plain build made
# from the same inputs are copied, not compiled again.
build_and_test "asan+ubsan" build-asan -DQV_SANITIZE=ON -DQV_BENCHMARKS=OFF "$linker" \
  -DQV_SUPPORT_MODULES_FROM="$PWD/build/lib/tq2support"

if [ -n "$fuzz_pid" ]; then
  wait "$fuzz_pid" || true
  echo "== fuzz targets"
  cat build-fuzz/run.log
  read -r fuzz_passed fuzz_failed <build-fuzz/counts || { fuzz_passed=0; fuzz_failed=1; }
  passed=$((passed + fuzz_passed))
  failed=$((failed + fuzz_failed))
  summary+=("fuzz: $fuzz_passed targets passed, $fuzz_failed failed")
fi

[ "$failed" -eq 0 ]
