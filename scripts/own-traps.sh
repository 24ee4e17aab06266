# shellcheck shell=bash
# A script's traps run in the script's own process alone, and its signals
# reach the programs it started, never a copy of itself. A program started
# in the background ("program &") is, until its exec, a copy of the script
# that holds the script's traps. A signal meant for the program (the stop's
# SIGTERM, a Ctrl-C to the whole group) that lands in that window would run
# the script's stop in the copy, which would then stop the copy's siblings
# and say their ends; or bash takes it for a trap that never runs, as the
# exec comes first, and the program never sees it.
#
# So a trap first asks trap_is_ours: in a copy, the signal does what it
# would have done to the program, and ends the copy by its default action.
# And a script sends a signal to a program it started with kill_started,
# which sends it only once the program has replaced the copy (or ended).
#
# The process is read off /proc: in that window bash's own BASHPID may still
# give the script's id.
#
#   source scripts/own-traps.sh
#   trap 'trap_is_ours TERM && stop' TERM
#   stop() { trap_is_ours EXIT || return 0; ...; }   # an EXIT trap's function
#   kill_started TERM "$pid"      # kill's status; quiet

trap_is_ours() {
  local self rest
  read -r self rest </proc/self/stat
  [[ $self == "$$" ]] && return 0
  if [[ $1 != EXIT ]]; then
    trap - "$1"
    kill -s "$1" "$self"
  fi
  return 1
}

# Waits (up to about 10 s) until the command line of PID is no longer the
# script's own.
await_exec() {
  local -a own started
  local tries
  mapfile -d '' own </proc/$$/cmdline
  for ((tries = 0; tries < 1000; tries++)); do
    started=()
    mapfile -d '' started 2>/dev/null <"/proc/$1/cmdline" || return 0
    [[ "${started[*]}" == "${own[*]}" ]] || return 0
    sleep 0.01
  done
}

# Sends SIGNAL to PID once it has replaced the script's copy; kill's status.
kill_started() {
  await_exec "$2"
  kill -"$1" "$2" 2>/dev/null
}
