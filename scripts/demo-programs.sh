# shellcheck shell=bash
# The programs a demo script starts, sourced by run.sh: at the script's end
# (its own, "q", Ctrl-C or SIGTERM) they are stopped one at a time, the last
# started first, so that PLINTH and the exam program have closed their
# windows before their X server goes (PLINTH ends on a lost display with
# exit code 6, not by the shut-down asked for). Each program given a name
# has its end said in one line, "NAME ended with exit code N" (with the
# signal, for an end by one), once: when it ends by itself or at the stop.
#
#   source scripts/demo-programs.sh
#   demo_stop_on_exit SCRIPT_NAME     # the stop on exit, Ctrl-C and SIGTERM
#   PROGRAM & demo_started $! [NAME [WHAT [FILE]]]   # WHAT: the process,
#                                     # where it is not NAME (PLINTH's
#                                     # supervisor); FILE: one it writes once
#                                     # NAME has started (PLINTH's pid file),
#                                     # without which its end at a stop is
#                                     # "NAME was not started"
#   demo_wait_first PID...            # the first of them to end: says its
#                                     # end, sets demo_ended, returns its status
#
# A program still running 5 s after the stop's SIGTERM is sent SIGTERM
# again, and 5 s later SIGKILL, each said on standard error.

# Found without a program of its own (dirname): a SIGINT to a script that
# has no trap yet, while a program runs in the foreground, is lost.
demo_programs_here=${BASH_SOURCE[0]%/*}
[[ $demo_programs_here != "${BASH_SOURCE[0]}" ]] || demo_programs_here=.
source "$demo_programs_here/own-traps.sh"

demo_pids=()
declare -A demo_names=()
declare -A demo_said=()
demo_ended=0
demo_script=""

# A line on the output and on standard error, once where both are the same
# file (a terminal, "2>&1 | tee"). The output may be a pipe whose reader
# has gone (Ctrl-C on the terminal ends a plain "| tee" too): the line still
# reaches the terminal on standard error, written first, and its loss,
# unlike a SIGPIPE, never keeps the stop from stopping the rest.
demo_say() {
  printf '%s\n' "$1" >&2 2>/dev/null || true
  [[ /proc/self/fd/1 -ef /proc/self/fd/2 ]] || printf '%s\n' "$1" 2>/dev/null || true
}

# Each program's start time too: a program is signalled only while its id
# is still its own. With demo_record set, each start is noted there too, a
# line "PID START WHAT" ("-" for one without a name), for the watchdog that
# stops them should the script end without its stop
# (scripts/demo-watchdog.sh), and names each by what it is: the supervisor
# whose end says PLINTH's is the supervisor there.
declare -A demo_starts=()
declare -A demo_start_files=()
demo_record=""
demo_started() {
  demo_pids+=("$1")
  if [[ -n "${2:-}" ]]; then demo_names[$1]=$2; fi
  if [[ -n "${4:-}" ]]; then demo_start_files[$1]=$4; fi
  read_start "$1" || true
  demo_starts[$1]=$proc_start
  if [[ -n "$demo_record" && -n "$proc_start" ]]; then
    printf '%s %s %s\n' "$1" "$proc_start" "${3:-${2:--}}" >>"$demo_record"
  fi
}

# Whether the program started as PID, given a FILE that it writes once
# NAME has started, had not started NAME when the stop began: FILE is not
# there and the process is gone, or is still the script's copy or setsid
# (which a Ctrl-C to the script's group ends before the program's traps are
# set). Asked as the stop begins: a supervisor removes its pid file as it
# ends, and its end may come in the stop.
declare -A demo_unstarted=()
demo_note_unstarted() {
  local pid file
  local -a own running
  mapfile -d '' own </proc/$$/cmdline
  for pid in "${!demo_start_files[@]}"; do
    file=${demo_start_files[$pid]}
    [[ ! -e $file && -z ${demo_said[$pid]:-} ]] || continue
    running=()
    if same_process "$pid" "${demo_starts[$pid]}"; then
      mapfile -d '' running 2>/dev/null <"/proc/$pid/cmdline" || running=()
    fi
    if ((${#running[@]} == 0)) || [[ "${running[*]}" == "${own[*]}" || ${running[0]##*/} == setsid ]]; then
      demo_unstarted[$pid]=1
    fi
  done
}

demo_say_end() {
  local name=${demo_names[$1]:-}
  [[ -n "$name" && -z "${demo_said[$1]:-}" ]] || return 0
  demo_said[$1]=1
  if [[ -n ${demo_unstarted[$1]:-} ]]; then
    demo_say "$name was not started"
    return 0
  fi
  local signal=""
  if (($2 > 128)); then signal=$(kill -l $(($2 - 128)) 2>/dev/null) || signal=""; fi
  demo_say "$name ended with exit code $2${signal:+ (SIG$signal)}"
}

demo_wait_first() {
  local status=0 ended=""
  wait -n -p ended "$@" || status=$?
  # An empty one: a signal came (its trap runs next) or none of them runs.
  [[ -n "$ended" ]] || return "$status"
  demo_ended=$ended
  demo_say_end "$ended" "$status"
  return "$status"
}

# A second Ctrl-C (or a SIGTERM, or the terminal's close) while it stops
# is let pass: it would end the script with programs still to stop and
# their lines unsaid, and the user's prompt would come back before the
# watchdog's.
demo_stop_all() {
  trap_is_ours EXIT || return 0
  trap - EXIT
  trap '' INT TERM HUP PIPE
  local i pid status
  demo_note_unstarted
  for ((i = ${#demo_pids[@]} - 1; i >= 0; i--)); do
    pid=${demo_pids[i]}
    [[ -z "${demo_said[$pid]:-}" ]] || continue
    # A program that has ended is no longer signalled: the shell may have
    # reaped it, and its id may be another program's.
    await_exec "$pid"
    if signal_same TERM "$pid" "${demo_starts[$pid]}"; then
      if ! end_within "$demo_script" "${demo_names[$pid]:-process $pid}" "$pid" "${demo_starts[$pid]}" 5; then
        demo_say "$demo_script: ${demo_names[$pid]:-process $pid} still runs after SIGKILL"
        continue
      fi
    fi
    # Also the status of a program that ended unseen before, but none of
    # one whose end the wait that the trap cut short missed (a wait for it
    # would block).
    if end_missed "$pid"; then
      if [[ -z "${demo_names[$pid]:-}" ]]; then
        :
      elif [[ -n ${demo_unstarted[$pid]:-} ]]; then
        demo_say "${demo_names[$pid]} was not started"
      else
        demo_say "${demo_names[$pid]} ended; its exit code was lost"
      fi
      continue
    fi
    status=0
    wait "$pid" 2>/dev/null || status=$?
    demo_say_end "$pid" "$status"
  done
}

demo_stop_on_exit() {
  demo_script=$1
  trap demo_stop_all EXIT
  trap 'trap_is_ours INT && { trap "" PIPE; demo_say "$demo_script: Ctrl-C: stopping the demo"; exit 130; }' INT
  trap 'trap_is_ours TERM && exit 143' TERM
}

# Stops every process whose environment holds MIRELTA_DEMO_RUN=MARK, the
# mark run.sh gives to all it starts, down to what those start in turn (a
# build's compilers, PLINTH under its supervisor): all of them SIGTERM at
# once, then each with the stop's bound, said as WHO. Twice, for one that a
# stopped program started meanwhile. Sets demo_marked to what it stopped,
# "NAME (PID)" each. Runs a process substitution: for a script whose traps
# are no longer set.
demo_marked=()
demo_stop_marked() {
  local who=$1 mark=$2 file pid name i
  local -a found starts
  demo_marked=()
  for _ in 1 2; do
    found=()
    starts=()
    while IFS= read -r file; do
      pid=${file#/proc/}
      pid=${pid%/environ}
      [[ $pid != "$$" ]] && read_start "$pid" || continue
      found+=("$pid")
      starts+=("$proc_start")
    done < <(grep -lzxF -- "MIRELTA_DEMO_RUN=$mark" /proc/[0-9]*/environ 2>/dev/null)
    # The search's own end, so that it is not left for the script's end
    # to be reaped by another. Bounded: its output has been read to its
    # end, which comes only with grep's exit, so this only reaps it.
    wait "$!" 2>/dev/null || true
    ((${#found[@]} > 0)) || return 0
    for ((i = 0; i < ${#found[@]}; i++)); do
      # One that has just ended has no name to read: not an error.
      read -r name 2>/dev/null <"/proc/${found[i]}/comm" || name=""
      if signal_same TERM "${found[i]}" "${starts[i]}"; then
        demo_marked+=("${name:-process} (${found[i]})")
      fi
    done
    for ((i = 0; i < ${#found[@]}; i++)); do
      end_within "$who" "process ${found[i]}" "${found[i]}" "${starts[i]}" 5 ||
        echo "$who: process ${found[i]} still runs after SIGKILL" >&2
    done
  done
}
