# Builds SOURCE (own-skips) in BINARY and runs its tests: ctest counts a
# test skipped only by the test's own skip, a failing one as failed whatever
# its output holds, and the test named UNPRIVILEGED runs without root's
# rights (or is skipped, saying why, where that is not possible).
file(REMOVE_RECURSE "${BINARY}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -DHELPERS=${HELPERS} -DSUPPORT=${SUPPORT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the configuration failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the build failed:\n${output}")
endif()
execute_process(COMMAND ${CTEST} --test-dir "${BINARY}" -V
    OUTPUT_VARIABLE output ERROR_VARIABLE output)

function(expect test outcome)
    if(NOT output MATCHES "Test +#[0-9]+: ${test} \\.+[ *]*${outcome}")
        message(FATAL_ERROR "${test} is not counted ${outcome}:\n${output}")
    endif()
endfunction()
expect(skips.Outcome.FailsWithAChildsSkipLines Failed)
expect(skips.Outcome.Skips Skipped)
expect(skips.Outcome.Passes Passed)
if(output MATCHES "Test +#[0-9]+: skips.Rights.AreNotRoots \\.+[ *]*Skipped")
    if(NOT output MATCHES "private-run: test skipped: cannot give up root's rights here")
        message(FATAL_ERROR "skips.Rights.AreNotRoots is skipped without saying why:\n${output}")
    endif()
else()
    expect(skips.Rights.AreNotRoots Passed)
endif()
message(STATUS "each test counted as its own outcome says")
