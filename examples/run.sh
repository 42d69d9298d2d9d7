#!/usr/bin/env bash
# Compiles the example COBOL programs against the built libqv32.so, runs
# each with tracing and the event log on (QV=2F) in a fresh QV_HOME under
# the build folder, and prints the EVENT.LOG and the message boxes they
# produced.
set -euo pipefail
build=$(cd "${1:?usage: examples/run.sh <build-dir>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
home="$build/example-home"
bin="$build/examples"
rm -rf "$home"
mkdir -p "$home" "$bin"
export LD_LIBRARY_PATH="$build/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
for source in "$here"/*.cob; do
  name=$(basename "$source" .cob)
  cobc -x -fstatic-call -I "$here/../copybooks" -o "$bin/$name" "$source" -L"$build/lib" -lqv32
  echo "== $name"
  QV_HOME="$home" QV=2F "$bin/$name"
done
echo "== EVENT.LOG ($home/Windows/EVENT.LOG)"
cat "$home/Windows/EVENT.LOG"
if [ -f "$home/journal/messagebox.log" ]; then
  echo "== message boxes"
  cat "$home/journal/messagebox.log"
fi
