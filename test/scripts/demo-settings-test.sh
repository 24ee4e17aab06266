#!/usr/bin/env bash
# The demo's settings files keep what a user changed in them: run.sh and
# run-pc-tool.sh call demo-settings.sh at every start.
#
#   demo-settings-test.sh SCRIPT EXAM_SAMPLE PC_TOOL_SAMPLE
set -uo pipefail
script=$1 exam_sample=$2 tool_sample=$3
source "$(dirname "$0")/script-test.sh"

has_line() { grep -qxF -- "$2" "$1" || fail "no line \"$2\" in $(basename "$1"):"$'\n'"$(cat "$1")"; }
lacks_line() { ! grep -qxE -- "$2" "$1" || fail "a line matching \"$2\" in $(basename "$1")"; }
count_lines() {
  local n
  n=$(grep -cxE -- "$2" "$1")
  ((n == $3)) || fail "$n lines matching \"$2\" in $(basename "$1"), not $3"
}

# Each case: name, then the commands that set up $file and check it.
case_name="exam: a missing file is the sample printing to the PDF file"
file=$work/new/Settings.ini
mkdir -p "$work/new"
"$script" exam "$exam_sample" /tmp/demo/report.pdf "$file" || fail "exit code $?"
has_line "$file" "language=Deutsch"
has_line "$file" "pdf=/tmp/demo/report.pdf"
count_lines "$file" '\[printer\]' 1
lacks_line "$file" 'queue=.*'

case_name="exam: a user's language and edits stay byte for byte"
file=$work/kept/Settings.ini
mkdir -p "$work/kept"
printf '[General]\nlanguage=Englisch\neyeorder=3\n\n[printer]\npdf=/elsewhere.pdf\n' >"$file"
cp "$file" "$work/kept/before"
"$script" exam "$exam_sample" /tmp/demo/report.pdf "$file" || fail "exit code $?"
cmp -s "$file" "$work/kept/before" || fail "the file changed:"$'\n'"$(diff "$work/kept/before" "$file")"

case_name="pc-tool: a missing file is the sample with the cable's tty"
file=$work/tool/dSettings.ini
mkdir -p "$work/tool"
"$script" pc-tool "$tool_sample" /dev/pts/7 "$file" || fail "exit code $?"
has_line "$file" "device=/dev/pts/7"
count_lines "$file" '[[:space:]]*;*[[:space:]]*device[[:space:]]*=.*' 1
has_line "$file" "vendor=0525"

case_name="pc-tool: a user's edits stay, only the tty is new, and once"
sed -i 's/^connectSeconds=.*/connectSeconds=12/' "$file"
printf '; my own note\n' >>"$file"
"$script" pc-tool "$tool_sample" /dev/pts/9 "$file" || fail "exit code $?"
cp "$file" "$work/tool/first"
"$script" pc-tool "$tool_sample" /dev/pts/9 "$file" || fail "exit code $?"
has_line "$file" "device=/dev/pts/9"
count_lines "$file" 'device=.*' 1
has_line "$file" "connectSeconds=12"
has_line "$file" "; my own note"
cmp -s "$file" "$work/tool/first" || fail "a second start with the same tty changed the file"

case_name="pc-tool: a file without a [usb] section gets one"
file=$work/nousb/dSettings.ini
mkdir -p "$work/nousb"
printf '[VersionInfo]\nUpdate=1.0.004\n' >"$file"
"$script" pc-tool "$tool_sample" /dev/pts/3 "$file" || fail "exit code $?"
has_line "$file" "Update=1.0.004"
has_line "$file" "[usb]"
has_line "$file" "device=/dev/pts/3"

finish
