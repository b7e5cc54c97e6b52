#!/usr/bin/env bash
# Runs a command on a private Xvfb server: the server picks a free display
# and reports it (-displayfd), the command gets it as DISPLAY on the xcb
# platform, and the server ends with the command. Used by CTest for the
# tests that need a clipboard shared between programs.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/deps.sh)" >&2; exit 1; }
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 20 display <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
