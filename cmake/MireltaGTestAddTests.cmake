# The discovery of a test program's tests (gtest_discover_tests runs it after
# every build of the program): CMake's own, with one thing taken out. CMake
# gives every test it finds the skip pattern "\[  SKIPPED \]", anywhere in
# the output, so a failing test whose output holds a child's skip line would
# count as skipped; and a property set later only adds a pattern to it. The
# project's tests tell a skip by their own exit code instead (77,
# SKIP_RETURN_CODE, test/support/testmain/RunTests.h), so the pattern goes.
include(${CMAKE_ROOT}/Modules/GoogleTestAddTests.cmake)

set(stock_pattern [=[ SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==]]=])
file(READ "${CTEST_FILE}" script)
if(script MATCHES "add_test\\(")
    string(FIND "${script}" "${stock_pattern}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${CTEST_FILE}: CMake's discovery no longer writes the skip pattern "
            "cmake/MireltaGTestAddTests.cmake takes out; see whether it still gives one, and how")
    endif()
    string(REPLACE "${stock_pattern}" "" script "${script}")
    file(WRITE "${CTEST_FILE}" "${script}")
endif()

# A discovery of named tests (mirelta_test's UNPRIVILEGED) finds each of
# them, or a misspelt name would leave its test running as before.
if(TEST_FILTER AND NOT TEST_FILTER MATCHES "^-")
    string(REPLACE ":" ";" names "${TEST_FILTER}")
    list(LENGTH names wanted)
    string(REGEX MATCHALL "add_test\\(" found "${script}")
    list(LENGTH found discovered)
    if(NOT discovered EQUAL wanted)
        message(FATAL_ERROR "${TEST_EXECUTABLE}: ${wanted} tests named (${TEST_FILTER}), ${discovered} found")
    endif()
endif()
