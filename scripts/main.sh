#!/usr/bin/env bash
# The main job: builds the library and runs the example COBOL application,
# which calls the panel run time and writes its event log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
exec examples/run.sh build
