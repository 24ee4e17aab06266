#!/usr/bin/env bash
# The settings files of the demo's two Qt programs. Each is written from the
# build's sample only where it is missing: what a user changed in it (the
# language, above all) is kept from one start to the next. Delete the file
# to get the sample back.
#
#   demo-settings.sh exam SAMPLE PDF FILE
#       Settings.ini of the exam program: the sample with the report printed
#       to the file PDF instead of a printer queue (key pdf of section
#       [printer]; any other printer key of the sample is dropped, so that
#       the file wins over a queue). An existing FILE is left as it is.
#   demo-settings.sh pc-tool SAMPLE TTY FILE
#       dSettings.ini of the PC update tool: the sample where FILE is
#       missing; then, in any FILE, the key device of section [usb] is set
#       to TTY (the demo cable's pseudo-terminal, new at every start) and
#       every other line is kept.
set -euo pipefail
here=${BASH_SOURCE[0]%/*}
[[ $here != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/script-arguments.sh"
arguments_usage demo-settings.sh "usage: demo-settings.sh [-h | --help] | exam SAMPLE PDF FILE | pc-tool SAMPLE TTY FILE"
arguments_help "$@"
if [[ ${1:-} != exam && ${1:-} != pc-tool ]]; then
  if (($# == 0)); then arguments_refuse "exam or pc-tool is needed"; fi
  arguments_refuse_word "$1"
elif (($# != 4)); then
  arguments_refuse "$1 takes three arguments, not $(($# - 1))"
fi
mode=$1 sample=$2 value=$3 file=$4

# Written beside the file and renamed over it, so that a run stopped
# half-way never leaves a cut file behind.
install_text() {
  local tmp="$file.new.$$"
  cat >"$tmp"
  mv -f "$tmp" "$file"
}

case $mode in
  exam)
    [[ -e "$file" ]] && exit 0
    {
      if [[ -f "$sample" ]]; then
        awk '
          /^\[/ { section = $0; skip = (section == "[printer]") }
          !skip { print }
        ' "$sample"
      fi
      printf '\n[printer]\npdf=%s\n' "$value"
    } | install_text
    ;;
  pc-tool)
    if [[ ! -e "$file" ]]; then
      # The sample's commented device line would only mislead: the demo's
      # line takes its place.
      sed '/^[[:space:]]*;[;[:space:]]*device[[:space:]]*=/d' "$sample" | install_text
    fi
    note="; The demo cable's tty, written by run-pc-tool.sh at every start."
    awk -v tty="$value" -v note="$note" '
      function put() { print note; print "device=" tty; done = 1 }
      /^[[:space:]]*\[/ {
        inusb = ($0 ~ /^[[:space:]]*\[usb\][[:space:]]*$/)
        print
        if (inusb && !done) put()
        next
      }
      $0 == note { next }
      inusb && /^[[:space:]]*device[[:space:]]*=/ { next }
      { print }
      END {
        if (!done) { print ""; print "[usb]"; put() }
      }
    ' "$file" | install_text
    ;;
esac
