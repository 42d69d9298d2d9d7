#!/usr/bin/env bash
# Builds everything warning-free and runs every test twice: once plainly and
# once under AddressSanitizer with UndefinedBehaviorSanitizer; then runs each
# fuzz target for a short, bounded time. The last line counts the whole run:
# "N passed, N failed" (ctest's tests of both builds and the fuzz targets);
# the exit status is 0 only when nothing failed.
#
# The phases overlap to keep the run short: the sanitized build compiles
# while the plain tests run, and the fuzz targets build and run while the
# sanitized tests run. The builds that overlap run at a lower priority, so
# the tests keep the processor when they need it; each test run's output is
# shown when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh

jobs=$(nproc)
passed=0
failed=0
summary=()

# Prints the counts; runs on every exit, so a build that fails still ends
# with them. Work still running in the background is stopped first.
finish() {
  local running
  running=$(jobs -p)
  [ -z "$running" ] || kill $running 2>/dev/null || true
  echo "== summary"
  local line
  for line in "${summary[@]}"; do echo "$line"; done
  echo "$passed passed, $failed failed"
}
trap finish EXIT

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# Runs one build's tests into its log; the counts are taken by count_tests.
run_tests() {
  local dir=$1
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300) >"$dir/ctest-output.log" 2>&1 || true
}

count_tests() {
  local name=$1 dir=$2
  local log="$dir/ctest-output.log"
  cat "$log"
  # ctest's own summary: "NN% tests passed, F tests failed out of T".
  local counts
  counts=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -n 1)
  if [ -z "$counts" ]; then
    summary+=("$name: ctest gave no summary")
    failed=$((failed + 1))
    return
  fi
  local bad=${counts% *} total=${counts#* }
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  summary+=("$name: $((total - bad)) passed, $bad failed")
}

# Builds the fuzz targets and runs them side by side, each for its bounded
# time; one line per target in build-fuzz/results ("name 0" when it passed).
fuzz() {
  # Only the targets' own sources carry the fuzzer's instrumentation and
  # debug information; the rest of the run time they link is compiled
  # quickly, without either.
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DQV_FUZZERS=ON -DQV_BENCHMARKS=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzzers >build-fuzz/build.log 2>&1 || return 1
  declare -A pids=()
  local target name corpus status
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
  : >build-fuzz/results
  for name in $(printf '%s\n' "${!pids[@]}" | sort); do
    status=0
    wait "${pids[$name]}" || status=$?
    echo "$name $status" >>build-fuzz/results
  done
}

count_fuzz() {
  local fuzz_passed=0 fuzz_failed=0 name status
  if [ ! -f build-fuzz/results ]; then
    cat build-fuzz/build.log 2>/dev/null || true
    summary+=("fuzz: the targets did not build")
    failed=$((failed + 1))
    return
  fi
  while read -r name status; do
    echo "-- $name"
    if [ "$status" -eq 0 ]; then
      tail -n 3 "build-fuzz/$name.log"
      fuzz_passed=$((fuzz_passed + 1))
    else
      tail -n 40 "build-fuzz/$name.log"
      fuzz_failed=$((fuzz_failed + 1))
    fi
  done <build-fuzz/results
  passed=$((passed + fuzz_passed))
  failed=$((failed + fuzz_failed))
  summary+=("fuzz: $fuzz_passed targets passed, $fuzz_failed failed")
}

echo "== plain build"
build build
echo "== plain tests, while the AddressSanitizer + UndefinedBehaviorSanitizer build compiles"
run_tests build &
plain_tests=$!
asan_build=0
nice -n 10 bash -c "$(declare -f build); jobs=$jobs; build build-asan -DQV_SANITIZE=ON -DQV_BENCHMARKS=OFF" ||
  asan_build=$?
wait "$plain_tests"
count_tests "plain" build
if [ "$asan_build" -ne 0 ]; then
  summary+=("asan+ubsan: the build failed")
  failed=$((failed + 1))
  exit 1
fi

fuzz_run=""
if [ -d fuzz ]; then
  rm -f build-fuzz/results
  mkdir -p build-fuzz
  nice -n 10 bash -c "$(declare -f fuzz); jobs=$jobs; fuzz" &
  fuzz_run=$!
fi
echo "== AddressSanitizer + UndefinedBehaviorSanitizer tests, while the fuzz targets build and run"
run_tests build-asan
count_tests "asan+ubsan" build-asan

if [ -n "$fuzz_run" ]; then
  echo "== fuzz targets"
  wait "$fuzz_run" || true
  count_fuzz
fi

[ "$failed" -eq 0 ]
