#!/usr/bin/env bash
# The main job: builds what it runs (the target main_job: the library and its
# entry reference, ybrw, qvdisplay and the writers of the examples' panels; no
# tests or benchmarks) and runs the example COBOL applications, which call the
# panel run time and write its event log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target main_job
exec examples/run.sh build
