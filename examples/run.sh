#!/usr/bin/env bash
# Compiles the example COBOL programs against the built libqv32.so, runs
# each with tracing and the event log on (QV=2F) in a fresh QV_HOME under
# the build folder, and prints the EVENT.LOG and the message boxes they
# produced. Every program runs headless (QV_HEADLESS=1), also from a
# desktop's terminal: its boxes take their default buttons and are
# journalled, so that the run never waits for a person. The panel examples orders/, wizard/, listview/ and fieldinput/ run
# when the writers of their panels are built (scripts: orders/input,
# wizard/input, listview/input, fieldinput/input; pictures in snapshots/); the
# report example report/ when
# ybrw is built.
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
  QV_HOME="$home" QV_HEADLESS=1 QV=2F "$bin/$name"
done
# The panel call's main road (examples/orders), answered by the scripted user
# of orders/input.
if [ -x "$build/bin/manager_example_panels" ]; then
  cobc -x -fstatic-call -o "$bin/orders" "$here/orders/orders.cob" -L"$build/lib" -lqv32
  mkdir -p "$home/script" "$bin/orders-run"
  cp "$here/orders/input" "$home/script/input"
  "$build/bin/manager_example_panels" "$bin/orders-run"
  echo "== orders"
  (cd "$bin/orders-run" && QV_HOME="$home" QV_HEADLESS=1 QV_32L=1F "$bin/orders")
  # The property-sheet example (examples/wizard): a wizard and a sheet driven
  # by wizard/input; its pictures: snapshots/page1.png to page3.png.
  cobc -x -fstatic-call -o "$bin/wizard" "$here/wizard/wizard.cob" -L"$build/lib" -lqv32
  mkdir -p "$bin/wizard-run"
  cp "$here/wizard/input" "$home/script/input"
  "$build/bin/manager_example_panels" "$bin/wizard-run" wizard
  echo "== wizard"
  (cd "$bin/wizard-run" && QV_HOME="$home" QV_HEADLESS=1 QV_20P00=1F "$bin/wizard")
fi
# The list view example (examples/listview): 100,000 records fed page by
# page, answered by the scripted user of listview/input (its picture:
# snapshots/page.png); the widths it saves go to registry.db.
if [ -x "$build/bin/listview_example_panels" ]; then
  cobc -x -fstatic-call -o "$bin/listview" "$here/listview/listview.cob" -L"$build/lib" -lqv32
  mkdir -p "$home/script" "$bin/listview-run"
  cp "$here/listview/input" "$home/script/input"
  "$build/bin/listview_example_panels" "$bin/listview-run"
  echo "== listview"
  (cd "$bin/listview-run" && QV_HOME="$home" QV_HEADLESS=1 "$bin/listview")
fi
# Field input (examples/fieldinput): the ENTRY panel typed into by the
# scripted user of fieldinput/input, each event printed with its values.
if [ -x "$build/bin/fieldinput_example_panels" ]; then
  cobc -x -fstatic-call -o "$bin/entryrun" "$here/fieldinput/entry.cob" -L"$build/lib" -lqv32
  mkdir -p "$home/script" "$bin/fieldinput-run"
  cp "$here/fieldinput/input" "$home/script/input"
  cp "$here/fieldinput/popupmenu" "$home/script/popupmenu"
  "$build/bin/fieldinput_example_panels" "$bin/fieldinput-run"
  echo "== fieldinput"
  (cd "$bin/fieldinput-run" && QV_HOME="$home" QV_HEADLESS=1 "$bin/entryrun")
fi
# The report writer's example (examples/report): ybrw turns its REPORT
# SECTION into plain COBOL, cobc compiles it, the run writes sales.txt.
if [ -x "$build/bin/ybrw" ]; then
  mkdir -p "$bin/report"
  "$build/bin/ybrw" --input "$here/report/sales.cob" --output "$bin/report/sales.cbl" \
    --listing "$bin/report/sales.lst"
  support=$("$build/bin/ybrw" --support-dir)
  cobc -x -I "$support" -o "$bin/report/sales" "$bin/report/sales.cbl"
  echo "== report/sales (sales.txt)"
  (cd "$bin/report" && COB_LIBRARY_PATH="$support/modules" ./sales && cat sales.txt)
fi
echo "== EVENT.LOG ($home/Windows/EVENT.LOG)"
cat "$home/Windows/EVENT.LOG"
if [ -f "$home/journal/messagebox.log" ]; then
  echo "== message boxes"
  cat "$home/journal/messagebox.log"
fi
