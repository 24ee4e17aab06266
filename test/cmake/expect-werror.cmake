# Builds SOURCE in BINARY: with MIRELTA_WERROR a warning in the project's own
# source fails its target (naming the file), the same warning in a source the
# build wrote does not; without it neither does.
function(build option target expected)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -DHELPERS=${HELPERS} -DMIRELTA_WERROR=${option}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the configuration failed:\n${output}")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build "${BINARY}" --target ${target}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(expected STREQUAL "fails")
        if(result EQUAL 0)
            message(FATAL_ERROR "${target} built with MIRELTA_WERROR=${option}:\n${output}")
        endif()
        if(NOT output MATCHES "warns\\.cpp.*unused")
            message(FATAL_ERROR "the failure of ${target} does not name the warning:\n${output}")
        endif()
    elseif(NOT result EQUAL 0)
        message(FATAL_ERROR "${target} failed with MIRELTA_WERROR=${option}:\n${output}")
    endif()
endfunction()

file(REMOVE_RECURSE "${BINARY}")
build(ON written_part builds)
build(ON own_part fails)
build(OFF own_part builds)
message(STATUS "warnings are errors only in the project's own sources, and only when asked")
