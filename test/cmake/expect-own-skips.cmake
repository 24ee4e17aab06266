# Builds SOURCE (own-skips) in BINARY/tree and runs its tests: ctest counts
# a test skipped only by the test's own skip, a failing one as failed
# whatever its output holds, one skipped without saying why as failed,
# naming it, and the test named UNPRIVILEGED runs without root's rights, or
# is skipped by the launcher, which names its reason.
#
# The tests run twice, with BINARY open to every user and closed to all but
# its owner (as a clone in root's home, or in a folder of mktemp -d): a tree
# the unprivileged user cannot reach is a skip with its reason, not a fault.
file(REMOVE_RECURSE "${BINARY}")
set(tree "${BINARY}/tree")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${tree}" -DHELPERS=${HELPERS} -DSUPPORT=${SUPPORT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the configuration failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${tree}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the build failed:\n${output}")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)

# Every skip of the launcher names what it cannot give, and why in brackets.
set(named_skip "private-run: test skipped: [^\n]+ \\([^\n]+\\): this test checks what a user without")

function(expect test outcome)
    if(NOT output MATCHES "Test +#[0-9]+: ${test} \\.+[ *]*${outcome}")
        message(FATAL_ERROR "${name} folder: ${test} is not counted ${outcome}:\n${output}")
    endif()
endfunction()

set(open OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(closed OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(open_passed FALSE)
foreach(name IN ITEMS open closed)
    file(CHMOD "${BINARY}" DIRECTORY_PERMISSIONS ${${name}})
    execute_process(COMMAND ${CTEST} --test-dir "${tree}" -V
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    expect(skips.Outcome.FailsWithAChildsSkipLines Failed)
    expect(skips.Outcome.Skips Skipped)
    expect(skips.Outcome.SkipsWithoutAWord Failed)
    if(NOT output MATCHES "Outcome\\.SkipsWithoutAWord: skipped without saying why")
        message(FATAL_ERROR "${name} folder: the skip without a word is not named:\n${output}")
    endif()
    expect(skips.Outcome.Passes Passed)
    if(output MATCHES "Test +#[0-9]+: skips.Rights.AreNotRoots \\.+[ *]*Skipped")
        if(NOT output MATCHES "${named_skip}")
            message(FATAL_ERROR "${name} folder: skips.Rights.AreNotRoots is skipped without saying why:\n${output}")
        endif()
        # Where root's rights could be given up, only the closed folder is
        # a reason.
        if(open_passed AND NOT output MATCHES "out of an ordinary user's reach here \\([^\n]*/tree/")
            message(FATAL_ERROR "${name} folder: the skip does not name the unreachable tree:\n${output}")
        endif()
    else()
        expect(skips.Rights.AreNotRoots Passed)
        if(name STREQUAL "open")
            set(open_passed TRUE)
        elseif(uid STREQUAL "0" AND open_passed)
            message(FATAL_ERROR "closed folder: skips.Rights.AreNotRoots ran as a user who cannot reach it:\n${output}")
        endif()
    endif()
endforeach()
file(CHMOD "${BINARY}" DIRECTORY_PERMISSIONS ${open})
message(STATUS "each test counted as its own outcome says, in an open and in a closed folder")
