#!/bin/sh
# Runs a command on a private X server. Exits 77 (counted as skipped) when no
# X server can be started here, so that a machine without one is no failure.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not installed"; exit 77; }
marker=$(mktemp)
xvfb-run -a -s "-screen 0 800x1200x24" sh -c 'echo started > "$0"; exec "$@"' "$marker" "$@"
rc=$?
if [ ! -s "$marker" ]; then
  rm -f "$marker"
  echo "no X server could be started"
  exit 77
fi
rm -f "$marker"
exit $rc
