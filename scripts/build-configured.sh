#!/usr/bin/env bash
# Whether BUILD is a build folder configured from SOURCE with BUILD_TYPE and
# generated to its end: then its own build configures it again where a
# CMakeLists.txt (or a file one of its globs found) has changed, and a
# configure before the build only takes time, most of a later start of the
# demo. A folder that is new, whose configure failed before it generated
# the build system, or that was configured from another source folder or
# with another build type is not.
#
#   build-configured.sh BUILD SOURCE BUILD_TYPE   # exit code 0: configured so, 1: not
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script-arguments.sh"
arguments_usage build-configured.sh "usage: scripts/build-configured.sh [-h | --help] BUILD SOURCE BUILD_TYPE" \
  "Ends with 0 where BUILD is configured from SOURCE with BUILD_TYPE and generated to its end, else with 1."
arguments_help "$@"
(($# == 3)) || arguments_refuse "takes BUILD SOURCE BUILD_TYPE, $# arguments given"
build=$1
type=$3
cache=$build/CMakeCache.txt
[[ -f $cache ]] || exit 1
[[ -f $build/Makefile || -f $build/build.ninja ]] || exit 1
grep -qxF "CMAKE_BUILD_TYPE:STRING=$type" "$cache" || exit 1
# The source folder as cmake wrote it: by the path given, or through its
# links' targets.
source_given=$(cd "$2" && pwd)
source_real=$(cd "$2" && pwd -P)
grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source_given" "$cache" ||
  grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source_real" "$cache"
