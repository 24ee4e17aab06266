# shellcheck shell=bash
# The one rule for the arguments of the project's commands: -h or --help as
# the first argument, and alone, prints the usage (and the help text, where
# there is one) on the output and ends with 0; a help request with more
# words, like any argument a command does not take, is refused: a line
# naming it, then the usage, on standard error, and exit code 2. Nothing
# runs before that: no program, no file written.
#
#   source scripts/script-arguments.sh
#   arguments_usage NAME USAGE [HELP]   # the command's name ("fuzz.sh"), its
#                                       # usage line ("usage: ...") and help text
#   arguments_help "$@"                 # ends the script on a help request
#   arguments_refuse TEXT               # "NAME: TEXT", the usage, exit 2
#   arguments_refuse_word WORD          # "NAME: unknown argument WORD", quoted
#
# Builtins alone, no command substitution: a script may check its arguments
# before it sets its traps, or after.
arguments_name=""
arguments_usage_line=""
arguments_help_text=""
arguments_usage() {
  arguments_name=$1
  arguments_usage_line=$2
  arguments_help_text=${3:-}
}
arguments_help() {
  [[ ${1:-} == -h || ${1:-} == --help ]] || return 0
  if (($# > 1)); then
    local extra
    printf -v extra '%q' "$2"
    arguments_refuse "$1 takes no other arguments ($extra given with it)"
  fi
  printf '%s\n' "$arguments_usage_line"
  [[ -z $arguments_help_text ]] || printf '%s\n' "$arguments_help_text"
  exit 0
}
arguments_refuse() {
  printf '%s: %s\n%s\n' "$arguments_name" "$1" "$arguments_usage_line" >&2
  exit 2
}
arguments_refuse_word() {
  local word
  printf -v word '%q' "$1"
  arguments_refuse "unknown argument $word"
}
