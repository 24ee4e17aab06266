# Sanitizer builds. Each is a build folder of its own (the flags reach every
# object and link of the build, Qt's libraries excepted):
#
#   MIRELTA_SANITIZE=address  ASan and UBSan, including float-cast-overflow
#                             (GCC's "undefined" group lacks it); the first
#                             report ends the run.
#   MIRELTA_SANITIZE=thread   TSan, for the threaded tests.
#
#   MIRELTA_FUZZ=ON           the fuzz targets of test/fuzz/ and only what they
#                             need, for clang's libFuzzer, under ASan and UBSan.
#
# The run-time options (halt_on_error, the suppression files) are in
# test/sanitizers/env.sh, which every script that runs a sanitized build
# sources.
include_guard(GLOBAL)

set(MIRELTA_SANITIZE "" CACHE STRING "Sanitizers for the whole build: empty, address or thread")
set_property(CACHE MIRELTA_SANITIZE PROPERTY STRINGS "" address thread)
option(MIRELTA_FUZZ "Build only the fuzz targets, with clang's libFuzzer" OFF)

set(_mirelta_sanitize_flags)
if(MIRELTA_SANITIZE STREQUAL "address")
    set(_mirelta_sanitize_flags -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
elseif(MIRELTA_SANITIZE STREQUAL "thread")
    set(_mirelta_sanitize_flags -fsanitize=thread)
elseif(NOT MIRELTA_SANITIZE STREQUAL "")
    message(FATAL_ERROR "MIRELTA_SANITIZE must be empty, address or thread, not '${MIRELTA_SANITIZE}'")
endif()

if(MIRELTA_FUZZ)
    if(NOT MIRELTA_SANITIZE STREQUAL "")
        message(FATAL_ERROR "MIRELTA_FUZZ brings its own sanitizers; leave MIRELTA_SANITIZE empty")
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT CMAKE_C_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "MIRELTA_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    # Every object gets the coverage hooks; only the fuzz targets link the
    # fuzzer's own main (mirelta_fuzz_target).
    set(_mirelta_sanitize_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
endif()

if(_mirelta_sanitize_flags)
    # Frames of every function, so that a report names the project's code.
    add_compile_options(${_mirelta_sanitize_flags} -fno-omit-frame-pointer)
    add_link_options(${_mirelta_sanitize_flags})
endif()
