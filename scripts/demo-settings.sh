#!/usr/bin/env bash
# Writes to standard output the demo's Settings.ini for the exam program:
# the build's sample with the report printed to a PDF file instead of a
# printer queue (key pdf of section [printer]; any other printer key of the
# sample is dropped, so that the file wins over a queue).
#
# Usage: demo-settings.sh SAMPLE PDF
set -euo pipefail
if (($# != 2)); then
  echo "usage: demo-settings.sh SAMPLE PDF" >&2
  exit 2
fi
sample=$1
pdf=$2
if [[ -f "$sample" ]]; then
  awk '
    /^\[/ { section = $0; skip = (section == "[printer]") }
    !skip { print }
  ' "$sample"
fi
printf '\n[printer]\npdf=%s\n' "$pdf"
