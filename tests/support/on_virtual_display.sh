#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: on_virtual_display.sh
# WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]. The server picks a free display
# number itself and says it once it takes connections (-displayfd), so that
# tests started side by side never share a server or pick one that another
# has just taken; the command starts only then, with DISPLAY and a private
# XAUTHORITY set, and the server ends with it. The command's exit status is
# the script's.
set -uo pipefail
screen=$1
shift
work=$(mktemp -d)
# The server admits only holders of a fresh cookie: the server reads every
# entry of its file, the clients find theirs by the display's number.
cookie=$(mcookie)
touch "$work/server" "$work/clients"
xauth -q -f "$work/server" add :0 . "$cookie"
exec {ready}< <(exec Xvfb -displayfd 1 -auth "$work/server" -screen 0 "$screen" -nolisten tcp 2>"$work/log")
server=$!
finish() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap "exit 143" TERM INT HUP
if ! read -r -u "$ready" number || [ -z "$number" ]; then
  echo "on_virtual_display: the X server did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi
xauth -q -f "$work/clients" add ":$number" . "$cookie"
DISPLAY=":$number" XAUTHORITY="$work/clients" "$@"
