# Configures SOURCE into BINARY and passes only when that fails with a
# message naming the misspelt dependency.
file(REMOVE_RECURSE "${BINARY}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -DHELPERS=${HELPERS}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "the configuration succeeded:\n${output}")
endif()
if(NOT output MATCHES "plinth_links depends on unknown target 'plinth_lgo'")
    message(FATAL_ERROR "the failure does not name the dependency:\n${output}")
endif()
message(STATUS "refused as expected")
