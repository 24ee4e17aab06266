#!/usr/bin/env bash
# exam-language tells the language the exam program runs in as the program
# reads Settings.ini (QSettings): a quoted value, a comment after it, and a
# key of another section before [General]'s, each as the program takes it;
# a name it has no texts of keeps its texts German, and the icons it then
# picks are said; a Settings.ini that cannot be read is said too.
#
#   exam-language-test.sh EXAM_LANGUAGE LANGUAGES
#
# LANGUAGES is the build's folder of the program's translations.
set -uo pipefail
tool=$1
languages=$2
source "$(dirname "$0")/script-test.sh"

mkdir "$work/folder"
ln -s "$(cd "$languages" && pwd)" "$work/folder/Languages"
# Settings.ini (\n for a line break; "none" for no file, "folder" for a
# folder in its place) | texts | icons | the name as read | settings line
cases=(
  'language="Englisch"|Englisch|Englisch|Englisch|settings read'
  'language=Englisch ; the language|Englisch|Englisch|Englisch|settings read'
  '[Other]\nlanguage=Englisch\n[General]\nlanguage=Deutsch|Deutsch|Deutsch|Deutsch|settings read'
  'language=Francais|Francais|Englisch|Francais|settings read'
  'language=|Deutsch|Englisch||settings read'
  'language=English|Deutsch|Englisch|English|settings read'
  'eyeorder=1|Deutsch|Deutsch|Deutsch|settings read'
  'none|Deutsch|Deutsch|Deutsch|settings read'
  'folder|Deutsch|Deutsch|Deutsch|settings unread it is a folder'
)
for row in "${cases[@]}"; do
  IFS='|' read -r settings texts icons name read <<<"$row"
  case_name="Settings.ini: $settings"
  rm -rf "$work/folder/Settings.ini"
  if [[ $settings == folder ]]; then
    mkdir "$work/folder/Settings.ini"
  elif [[ $settings != none ]]; then
    printf '%b\n' "$settings" >"$work/folder/Settings.ini"
  fi
  if ! "$tool" "$work/folder" >"$work/out" 2>"$work/err"; then
    fail "it failed: $(cat "$work/err")"
    continue
  fi
  expected=$(printf 'texts %s\nicons %s\n%s\n%s' "$texts" "$icons" "$read" "$name")
  [[ "$(cat "$work/out")" == "$expected" ]] || fail "it says:"$'\n'"$(cat "$work/out")"$'\n'"not:"$'\n'"$expected"
done

# arguments | exit code
for row in "--help|0" "-h|0" "--bogus|2" "|2" "$work/folder extra|2"; do
  IFS='|' read -r arguments expected <<<"$row"
  case_name="exam-language $arguments"
  read -ra words <<<"$arguments"
  status=0
  "$tool" "${words[@]}" >"$work/out" 2>"$work/err" || status=$?
  ((status == expected)) || fail "ended with $status, not $expected"
  grep -q '^usage: ' "$work/out" "$work/err" || fail "no usage line"
done
finish
