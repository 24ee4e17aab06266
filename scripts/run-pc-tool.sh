#!/usr/bin/env bash
# Starts the PC update tool against the demo that ./run.sh runs (start that
# first, in another terminal). The tool's tty is a pseudo-terminal whose far
# end is joined to run.sh's USB link (PLINTH's COM3 on 127.0.0.1:3690); the
# transfer-client stand-in takes PLINTH's data transfers and stores them in
# the demo device's volume (pictures in demo/volume/Images, templates in
# demo/volume/Templates, programs in demo/volume/Programs), so an update
# changes the demo device's pictures and templates. The update data are
# build/bin/updates/device/ (demo/pc-tool/updates links to build/bin/updates,
# as the tool reads updates/device/ in its program folder): the
# pictures the demo already shows. run.sh's build leaves them out; the
# tool's build here fills the folder, so it is there only from this
# script's first start on. A changed picture put there afterwards, under the
# name of one the demo shows, goes to the demo device at the script's next
# start, and stays until a build draws the pictures again or relinks PLINTH
# or the exam program, which copies the drawn ones back.
#
#   scripts/run-pc-tool.sh [-h | --help] [lang_<language>] [autostarCable | autostarStick]
#
# Without a display the tool runs offscreen, by default as
# "autostarCable lang_Deutsch", its status texts on this terminal. Once the
# update has ended, the tool waits for its "Ok", which nobody can press
# offscreen: the script closes it (as "Ok" does) when no new text has come
# for 3 s, and ends with the tool's exit code (1: every part arrived, 0:
# not). So it does after a box the tool shows (a question is answered
# "Nein"). Ctrl-C closes the tool at any time. A close that hangs is
# bounded: SIGTERM again after 3 s, SIGKILL 3 s later.
#
# The tool's program folder is demo/pc-tool/: its dSettings.ini is the
# build's sample at the first start and kept from then on, only its device
# line set to the cable's tty of this start.
set -euo pipefail

# The tool's own arguments, each at most once; anything else is refused
# before anything is built or started, as the tool would take it for
# German or nothing at all.
usage='usage: scripts/run-pc-tool.sh [-h | --help] [lang_<language>] [autostarCable | autostarStick]'
language_given=0
mode_given=0
IFS= read -r -d '' help_text <<USAGE || true
Builds the PC update tool and its stand-ins into run.sh's build and starts
the tool against the running demo (start ./run.sh first):
  lang_<language>   the tool's language: lang_Deutsch, lang_English, lang_Francais
  autostarCable     starts the update over the cable at once
  autostarStick     starts filling a USB stick at once
Without a display it runs offscreen, by default as "autostarCable lang_Deutsch".
Settings (environment variables, as run.sh's): RUN_BUILD_DIR (default build/),
RUN_DEMO_DIR (default demo/), RUN_USB_PORT (default 3690).
USAGE
source "$(dirname "$0")/script-arguments.sh"
arguments_usage run-pc-tool.sh "$usage" "${help_text%$'\n'}"
arguments_help "$@"
for argument in "$@"; do
  case $argument in
    lang_*) ((language_given++ == 0)) || argument_refused=$argument ;;
    autostarCable | autostarStick) ((mode_given++ == 0)) || argument_refused=$argument ;;
    *) argument_refused=$argument ;;
  esac
  if [[ -v argument_refused ]]; then
    printf -v argument_refused '%q' "$argument_refused"
    arguments_refuse "an unknown argument, or a second language or mode: $argument_refused"
  fi
done

cd "$(dirname "$0")/.."
root=$(pwd)

build="${RUN_BUILD_DIR:-$root/build}"
demo="${RUN_DEMO_DIR:-$root/demo}"
# Absolute, as run.sh makes it: a folder named "-demo" is no option of a tool.
[[ "$demo" == /* ]] || demo="$root/$demo"
usb_port="${RUN_USB_PORT:-3690}"
jobs=$(nproc 2>/dev/null || echo 4)
bin="$build/bin"
tool="$demo/pc-tool"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  echo "run-pc-tool.sh: no build in $build; start ./run.sh first" >&2
  exit 1
fi
echo "run-pc-tool.sh: building the PC tool and its stand-ins in $build"
cmake --build "$build" -j"$jobs" --target Mirelta_PCUpdater transfer-client pty-bridge zentra-conf

# The transfer port as PLINTH reads it (the last of a key given twice, its
# default where the file has none or a value PLINTH refuses): PLINTH's own
# reader, so that the tool meets PLINTH where run.sh's table says it is.
conf="$demo/flash/zentra.conf"
if ! transfer_port=$("$bin/zentra-conf" "$conf" porttransfer) || [[ -z "$transfer_port" ]]; then
  echo "run-pc-tool.sh: $bin/zentra-conf could not tell the transfer port of $conf" >&2
  exit 1
fi

mkdir -p "$tool"
rm -f "$tool/usb.path"

source scripts/own-traps.sh
pids=()
declare -A starts=()
started() {
  pids+=("$1")
  read_start "$1" || true
  starts[$1]=$proc_start
}
# No wait for a helper, as the wait that a trap cut short may have missed
# its end and a wait for it would block: only looks at whether it still
# runs, for a bounded time. One that has ended is no longer signalled.
cleanup() {
  trap_is_ours EXIT || return 0
  trap - EXIT INT TERM
  local pid
  for pid in "${pids[@]}"; do
    await_exec "$pid"
    signal_same TERM "$pid" "${starts[$pid]}" || true
  done
  for pid in "${pids[@]}"; do
    end_within run-pc-tool.sh "process $pid" "$pid" "${starts[$pid]}" 2 || true
  done
}
trap cleanup EXIT

# The PC's end of the USB cable.
"$bin/pty-bridge" --path-file "$tool/usb.path" --connect "127.0.0.1:$usb_port" </dev/null &
started $!
for _ in $(seq 1 100); do
  [[ -s "$tool/usb.path" ]] && break
  sleep 0.05
done
[[ -s "$tool/usb.path" ]] || { echo "run-pc-tool.sh: the cable bridge did not start" >&2; exit 1; }
usb=$(head -n1 "$tool/usb.path")

# The device's transfer client, storing into the demo volume.
"$bin/transfer-client" --port "$transfer_port" --store "$demo/volume" --sort </dev/null >"$tool/transfer-client.log" 2>&1 &
started $!
for _ in $(seq 1 200); do
  grep -qx ready "$tool/transfer-client.log" 2>/dev/null && break
  if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "run-pc-tool.sh: the transfer client could not reach PLINTH on 127.0.0.1:$transfer_port (is ./run.sh running?)" >&2
    exit 1
  fi
  sleep 0.05
done

# The tool's program folder: its settings (a user's edits kept, the
# cable's tty of this start), the built translations and update data.
./scripts/demo-settings.sh pc-tool "$bin/dSettings.ini" "$usb" "$tool/dSettings.ini"
ln -sfn "$bin/Languages" "$tool/Languages"
ln -sfn "$bin/updates" "$tool/updates"

args=("$@")
offscreen=0
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  offscreen=1
  export QT_QPA_PLATFORM=offscreen
  ((${#args[@]})) || args=(autostarCable lang_Deutsch)
  echo "No display: the tool runs offscreen (${args[*]}); it is closed once the update has ended, Ctrl-C closes it before."
fi
cat <<INFO
PC update tool against the demo
  device tty        $usb (joined to PLINTH's USB link on 127.0.0.1:$usb_port)
  update data       $bin/updates/device
  transfer client   stores into $demo/volume, log $tool/transfer-client.log
INFO

# The link's own debug lines stay off unless asked for; the status texts
# are shown.
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-default.debug=false}"
status=0
if ((offscreen)); then
  # The texts the tool ends an update (by cable or stick) with, in the
  # language it runs in: after them it only waits for its "Ok".
  language=Deutsch
  for arg in "${args[@]}"; do
    [[ $arg == lang_* ]] && language=${arg#lang_}
  done
  mapfile -t end_texts < <(
    python3 - "updater/translations/mireDevUpdt_$language.ts" <<'TEXTS'
import os, sys, xml.etree.ElementTree as tree
ends = [["Update erfolgreich abgeschlossen."],
        ["Update fehlgeschlagen! Nicht alle Teile wurden übertragen."],
        ["Verbindung mit dem Sehtestgerät fehlgeschlagen!", "Gerät neustarten und nochmal versuchen..."],
        ["Es wurde kein Update gefunden!"],
        ["Updates konnten nicht auf den USB-Stick übertragen werden!"],
        ["Updates auf USB-Stick erfolgreich übertragen."]]
known = {}
if os.path.exists(sys.argv[1]):
    for message in tree.parse(sys.argv[1]).iter("message"):
        known[message.findtext("source")] = message.findtext("translation") or None
for parts in ends:
    print(" ".join(known.get(part) or part for part in parts))
TEXTS
  )
  fifo="$tool/tool.out"
  rm -f "$fifo"
  mkfifo "$fifo"
  PCUPDATER_PROGRAM_DIR="$tool" "$bin/Mirelta_PCUpdater" "${args[@]}" >"$fifo" 2>&1 &
  updater=$!
  started "$updater"
  # Ctrl-C reaches the tool too, which closes itself; the script reads on
  # to its end, for 3 s of silence at most. The close is bounded as every
  # stop is (SIGTERM, after 3 s SIGTERM again, 3 s later SIGKILL, each
  # said), by a process of its own: the reads here cannot bound it, as in
  # bash a trapped signal does not end a read without a time-out, and a
  # trap that reads (every trap here does, in trap_is_ours) cancels the
  # time-out of the read it lands in. The tool's end, however it comes,
  # ends the reads: it holds the only end that writes to them.
  closing=0
  closer=0
  stop_tool() {
    await_exec "$updater"
    signal_same TERM "$updater" "${starts[$updater]}" || return 0
    end_within run-pc-tool.sh Mirelta_PCUpdater "$updater" "${starts[$updater]}" 3 || true
  }
  close_tool() {
    ((!closing)) || return 0
    closing=1
    # Not among the helpers the cleanup stops: it is waited for below, and
    # a copy of the script, never replaced by a program, which the
    # cleanup's wait for an exec would wait for in vain.
    stop_tool &
    closer=$!
  }
  trap 'trap_is_ours INT && close_tool' INT
  trap 'trap_is_ours TERM && close_tool' TERM
  exec {out}<"$fifo"
  rm -f "$fifo"
  ended=""
  while :; do
    line=""
    result=0
    if [[ -n $ended ]] || ((closing)); then
      IFS= read -r -t 3 -u "$out" line || result=$?
    else
      IFS= read -r -u "$out" line || result=$?
    fi
    # Closed, and silent since: its end is waited for below, bounded.
    if ((result > 128 && closing)) && [[ -z $line ]]; then break; fi
    if ((result > 128)) && [[ -n $ended && -z $line ]]; then
      echo "run-pc-tool.sh: after \"$ended\" the tool waits for a press nobody can give offscreen (its \"Ok\", a box's button): closing it, as its close button does"
      close_tool
      ended=""
      continue
    fi
    [[ -n $line ]] && printf '%s\n' "$line"
    ((result == 0)) || [[ -n $line ]] || break
    case $line in
      "[PcUpdater] status: "*)
        ended=""
        text=${line#"[PcUpdater] status: "}
        for end_text in "${end_texts[@]}"; do
          [[ $text == "$end_text"* ]] && ended=$text
        done
        ;;
      "[PcUpdater] information: "* | "[PcUpdater] question: "* | "[PcUpdater] folder: "*)
        # A box nobody can answer here: closing it answers a question
        # "Nein".
        ended=${line#"[PcUpdater] "}
        ;;
    esac
  done
  exec {out}<&-
  # Ctrl-C ends the wait, not the tool: wait on until it has closed, within
  # the close's bound.
  if ((closing)); then
    wait_ended "$closer" || true
  fi
  wait_ended "$updater" || status=$?
else
  PCUPDATER_PROGRAM_DIR="$tool" "$bin/Mirelta_PCUpdater" "${args[@]}" || status=$?
fi
echo "Mirelta_PCUpdater ended with exit code $status"
exit "$status"
