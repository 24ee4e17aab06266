# Declarative targets: each library, program, test and benchmark of the
# project is one call. Every dependency named in DEPENDS or PRIVATE_DEPENDS
# must be a target; mirelta_check_dependencies() (called once, at the end of
# the top-level CMakeLists.txt) fails the configuration naming any that is
# not, so that a misspelt name never turns into a silent "-lname".
#
#   mirelta_library(<name> [STATIC|INTERFACE|OBJECT]
#       SOURCES <files...>
#       [INCLUDE_AS <prefix> | INCLUDE_DIRS <dirs...>]
#       [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>]
#       [DEFINES <defs...>] [PRIVATE_DEFINES <defs...>] [AUTOMOC] [AUTORCC])
#
# A library exports only its own include root: INCLUDE_AS <prefix> makes
# "#include "<prefix>/File.h"" reach this folder's headers (through a link
# under the build folder, so that no other folder is reachable through it);
# INCLUDE_DIRS exports the given folders as they are; without either, the
# library's own folder.
#
#   mirelta_program(<name> SOURCES <files...> [DEPENDS <targets...>] [DEFINES <defs...>] [AUTOMOC] [AUTORCC])
#   mirelta_test(<name> SOURCES <files...> [DEPENDS <targets...>] [PREFIX <prefix>]
#       [ENVIRONMENT <VAR=value...>] [DEFINES <defs...>] [INCLUDE_DIRS <dirs...>] [TIMEOUT <s>] [AUTOMOC]
#       [PRIVATE_NETWORK] [PSEUDO_TERMINALS] [UNPRIVILEGED <Suite.Name...>])
#   mirelta_benchmark(<name> SOURCES <files...> [DEPENDS <targets...>] [TIMEOUT <s>])
#   mirelta_translations(<program> TS_FILES <files...> SOURCES <files...> OUTPUT_DIR <dir>)
#   mirelta_fuzz_target(<name> SOURCES <files...> CORPUS <folder> [DEPENDS <targets...>])
#
# A Qt program's translations: its texts are German in the sources; the .ts
# files are built to .qm files in OUTPUT_DIR as part of the program, and
# `<program>_lupdate` (or `update_translations`, for every program) refreshes
# them from SOURCES. The files carry no source locations, so that they change
# only when a text does, not whenever code moves.
#
# Tests are GoogleTest programs whose cases are discovered one by one under
# PREFIX; benchmarks also run in the suite as a short smoke run (label bench).
# A test counts as skipped by its own exit code alone, 77: a test program's
# main ends with test/support/testmain/RunTests.h (GTest::gtest_main in
# DEPENDS stands for the project's main, test_main, which does), and
# private-run ends with it where it cannot give the test what it needs; a
# line of the output never decides, as it could be a child's. Every test
# has a time-out, so that a hang fails that test instead of stalling the
# run: MIRELTA_TEST_TIMEOUT seconds unless TIMEOUT gives another
# (test/cmake checks that no test of the tree is without one).
# UNPRIVILEGED names tests of the program (exactly, Suite.Name) that check
# what a user without root's rights meets: private-run runs them, as root,
# as a user of the machine that no account has, without capabilities, or
# skips them, saying why, where it cannot (the test program and the
# temporary folder must be open to that user).
# A fuzz target is a libFuzzer entry (LLVMFuzzerTestOneInput); the suite runs
# it once over its seed corpus (label fuzz): under libFuzzer in the clang
# fuzz build (MIRELTA_FUZZ), with a plain driver in every other build, so
# that the corpus is checked under the sanitizers of that build too.

include_guard(GLOBAL)
include(GoogleTest)

# A test's time-out where it names none: far above what any test without one
# takes (at most about 10 s in the plain build, a few times that under the
# sanitizers), so that only a hang meets it.
set(MIRELTA_TEST_TIMEOUT 120)

# Warnings as errors in the project's own sources (the test command's
# builds). Off by default, so that a new compiler's new warning never stops a
# developer's build. Only the files a target names under SOURCES get it: what
# Qt's generators (moc, uic, rcc) and the build itself write is compiled as
# before, as is whatever comes from outside (GoogleTest, Qt).
option(MIRELTA_WERROR "Treat warnings in the project's own sources as errors" OFF)

set_property(GLOBAL PROPERTY MIRELTA_DEPENDENCIES "")

function(_mirelta_record_dependencies target)
    foreach(dep IN LISTS ARGN)
        set_property(GLOBAL APPEND PROPERTY MIRELTA_DEPENDENCIES "${target}|${dep}|${CMAKE_CURRENT_LIST_FILE}")
    endforeach()
endfunction()

function(_mirelta_link target visibility)
    if(ARGN)
        target_link_libraries(${target} ${visibility} ${ARGN})
        _mirelta_record_dependencies(${target} ${ARGN})
    endif()
endfunction()

# -Werror on the target's own C and C++ sources (MIRELTA_WERROR), not on
# generated ones (those under the build folder).
function(_mirelta_werror target)
    if(NOT MIRELTA_WERROR)
        return()
    endif()
    set(own)
    foreach(source IN LISTS ARGN)
        if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(c|cc|cpp|cxx)$")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
        if(NOT generated)
            list(APPEND own "${path}")
        endif()
    endforeach()
    if(own)
        set_property(SOURCE ${own} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Werror)
    endif()
endfunction()

# Compile definitions and Qt's code generators of a target.
function(_mirelta_generate target visibility defines automoc autorcc)
    if(defines)
        target_compile_definitions(${target} ${visibility} ${defines})
    endif()
    if(automoc)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    if(autorcc)
        set_target_properties(${target} PROPERTIES AUTORCC ON)
    endif()
endfunction()

function(mirelta_library name)
    cmake_parse_arguments(L "STATIC;INTERFACE;OBJECT;AUTOMOC;AUTORCC" "INCLUDE_AS"
        "SOURCES;INCLUDE_DIRS;DEPENDS;PRIVATE_DEPENDS;DEFINES;PRIVATE_DEFINES" ${ARGN})
    if(L_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "mirelta_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
    endif()
    if(L_INTERFACE)
        add_library(${name} INTERFACE)
        if(L_SOURCES)
            target_sources(${name} INTERFACE ${L_SOURCES})
        endif()
        set(public INTERFACE)
    elseif(L_OBJECT)
        add_library(${name} OBJECT ${L_SOURCES})
        set(public PUBLIC)
    else()
        add_library(${name} STATIC ${L_SOURCES})
        set(public PUBLIC)
    endif()
    if(NOT L_INTERFACE)
        _mirelta_werror(${name} ${L_SOURCES})
    endif()

    if(L_INCLUDE_AS)
        set(root "${CMAKE_BINARY_DIR}/include/${name}")
        set(link "${root}/${L_INCLUDE_AS}")
        get_filename_component(parent "${link}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        if(NOT IS_SYMLINK "${link}")
            file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC)
        endif()
        target_include_directories(${name} ${public} "${root}")
    elseif(L_INCLUDE_DIRS)
        target_include_directories(${name} ${public} ${L_INCLUDE_DIRS})
    else()
        target_include_directories(${name} ${public} "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()

    _mirelta_link(${name} ${public} ${L_DEPENDS})
    if(L_INTERFACE AND L_PRIVATE_DEPENDS)
        message(FATAL_ERROR "mirelta_library(${name}): an interface library has no private dependencies")
    endif()
    _mirelta_link(${name} PRIVATE ${L_PRIVATE_DEPENDS})
    _mirelta_generate(${name} ${public} "${L_DEFINES}" ${L_AUTOMOC} ${L_AUTORCC})
    _mirelta_generate(${name} PRIVATE "${L_PRIVATE_DEFINES}" OFF OFF)
endfunction()

function(mirelta_program name)
    cmake_parse_arguments(P "AUTOMOC;AUTORCC" "" "SOURCES;DEPENDS;DEFINES;INCLUDE_DIRS" ${ARGN})
    if(P_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "mirelta_program(${name}): unknown arguments ${P_UNPARSED_ARGUMENTS}")
    endif()
    add_executable(${name} ${P_SOURCES})
    _mirelta_werror(${name} ${P_SOURCES})
    _mirelta_link(${name} PRIVATE ${P_DEPENDS})
    if(P_INCLUDE_DIRS)
        target_include_directories(${name} PRIVATE ${P_INCLUDE_DIRS})
    endif()
    _mirelta_generate(${name} PRIVATE "${P_DEFINES}" ${P_AUTOMOC} ${P_AUTORCC})
endfunction()

# Every test program runs through test/support's private-run: a devpts
# instance of its own, so that no other test reopens one of its
# pseudo-terminals by path and it reaches no one else's. PRIVATE_NETWORK also
# gives it a network of its own (the device's fixed ports); PSEUDO_TERMINALS
# marks a program whose tests open pseudo-terminals: where no devpts of its
# own is possible, each of its tests is skipped, saying why.
function(_mirelta_private_run target)
    cmake_parse_arguments(R "PRIVATE_NETWORK;PSEUDO_TERMINALS" "" "" ${ARGN})
    set(launcher ${CMAKE_BINARY_DIR}/bin/private-run)
    if(R_PRIVATE_NETWORK)
        list(APPEND launcher --network)
    endif()
    if(R_PSEUDO_TERMINALS)
        list(APPEND launcher --terminals-or-skip)
    endif()
    list(APPEND launcher --)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${launcher}")
    add_dependencies(${target} private-run)
endfunction()

function(mirelta_test name)
    cmake_parse_arguments(T "AUTOMOC;PRIVATE_NETWORK;PSEUDO_TERMINALS" "PREFIX;TIMEOUT"
        "SOURCES;DEPENDS;ENVIRONMENT;DEFINES;INCLUDE_DIRS;UNPRIVILEGED" ${ARGN})
    if(T_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "mirelta_test(${name}): unknown arguments ${T_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT T_PREFIX)
        message(FATAL_ERROR "mirelta_test(${name}): PREFIX is required")
    endif()
    set(flags)
    if(T_AUTOMOC)
        set(flags AUTOMOC)
    endif()
    # Every test program's main ends with RunTests.h: GoogleTest's own main
    # gives way to the project's.
    set(depends ${T_DEPENDS})
    list(TRANSFORM depends REPLACE "^GTest::gtest_main$" test_main)
    mirelta_program(${name} SOURCES ${T_SOURCES} DEPENDS ${depends} test_run DEFINES ${T_DEFINES}
        INCLUDE_DIRS ${T_INCLUDE_DIRS} ${flags})
    set(isolation)
    if(T_PRIVATE_NETWORK)
        list(APPEND isolation PRIVATE_NETWORK)
    endif()
    if(T_PSEUDO_TERMINALS)
        list(APPEND isolation PSEUDO_TERMINALS)
    endif()
    _mirelta_private_run(${name} ${isolation})
    if(MIRELTA_SANITIZE STREQUAL "thread")
        target_link_libraries(${name} PRIVATE sanitizer_suppression_guard)
    endif()
    # A skipped test shows as skipped in ctest's summary, not as passed; a
    # failed one as failed, whatever its output holds.
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT ${MIRELTA_TEST_TIMEOUT})
    endif()
    set(properties SKIP_RETURN_CODE 77 TIMEOUT ${T_TIMEOUT})
    if(T_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
    set(discover TEST_PREFIX "${T_PREFIX}." DISCOVERY_TIMEOUT 60)
    # The discovery without the skip pattern CMake's own gives every test
    # (see the file). Set here, as every include of GoogleTest.cmake (each
    # find_package(GTest)) sets it back.
    set(_GOOGLETEST_DISCOVER_TESTS_SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/MireltaGTestAddTests.cmake)
    if(T_UNPRIVILEGED)
        # The same program discovered twice: its other tests as they are, the
        # named ones with private-run asked to give up root's rights.
        list(JOIN T_UNPRIVILEGED ":" unprivileged)
        gtest_discover_tests(${name} ${discover} TEST_FILTER "-${unprivileged}" PROPERTIES ${properties})
        gtest_discover_tests(${name} ${discover} TEST_FILTER "${unprivileged}"
            PROPERTIES ${properties} ENVIRONMENT_MODIFICATION "MIRELTA_UNPRIVILEGED=set:1")
    else()
        gtest_discover_tests(${name} ${discover} PROPERTIES ${properties})
    endif()
endfunction()

function(mirelta_benchmark name)
    cmake_parse_arguments(B "AUTOMOC" "TIMEOUT" "SOURCES;DEPENDS;DEFINES" ${ARGN})
    if(B_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "mirelta_benchmark(${name}): unknown arguments ${B_UNPARSED_ARGUMENTS}")
    endif()
    set(flags)
    if(B_AUTOMOC)
        set(flags AUTOMOC)
    endif()
    mirelta_program(${name} SOURCES ${B_SOURCES} DEPENDS ${B_DEPENDS} benchmark::benchmark DEFINES ${B_DEFINES}
        ${flags})
    _mirelta_private_run(${name})
    add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
    if(NOT B_TIMEOUT)
        set(B_TIMEOUT ${MIRELTA_TEST_TIMEOUT})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT ${B_TIMEOUT})
endfunction()

function(mirelta_fuzz_target name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
    if(F_UNPARSED_ARGUMENTS OR NOT F_CORPUS)
        message(FATAL_ERROR "mirelta_fuzz_target(${name}): CORPUS is required (unknown: ${F_UNPARSED_ARGUMENTS})")
    endif()
    get_filename_component(corpus "${F_CORPUS}" ABSOLUTE)
    if(MIRELTA_FUZZ)
        mirelta_program(${name} SOURCES ${F_SOURCES} DEPENDS ${F_DEPENDS})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        # What only libFuzzer calls (a custom mutator) is built only here.
        target_compile_definitions(${name} PRIVATE MIRELTA_LIBFUZZER)
        # -runs=0: every seed once, no mutation, nothing written back.
        add_test(NAME fuzz.${name} COMMAND ${name} -runs=0
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}- ${corpus})
    else()
        mirelta_program(${name} SOURCES ${F_SOURCES} DEPENDS ${F_DEPENDS} fuzz_standalone_main)
        add_test(NAME fuzz.${name} COMMAND ${name} ${corpus})
    endif()
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
    set_property(GLOBAL APPEND PROPERTY MIRELTA_FUZZ_TARGETS "${name}|${corpus}")
endfunction()

# Fails the configuration for every declared dependency that is no target.
# moc reads a header that includes a form's header (ui_X.h) whether or not
# uic has written that yet: the two run side by side in a target's autogen
# step, and a form's header seen or not changes what moc writes (the
# includes its widgets ask for). So moc always passes over the forms'
# headers (their include guards defined for moc alone), and a build makes
# the same programs whichever came first. Called once, after every target.
function(mirelta_moc_without_forms)
    set(dirs "${CMAKE_SOURCE_DIR}")
    set(targets)
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(below DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
        get_property(own DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND dirs ${below})
        list(APPEND targets ${own})
    endwhile()
    foreach(target IN LISTS targets)
        get_target_property(autouic ${target} AUTOUIC)
        if(NOT autouic)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(search ${target} AUTOUIC_SEARCH_PATHS)
        set(forms)
        foreach(source IN LISTS sources)
            if(source MATCHES "\\.ui$")
                list(APPEND forms "${source}")
            endif()
        endforeach()
        foreach(path IN LISTS search)
            file(GLOB found "${path}/*.ui")
            list(APPEND forms ${found})
        endforeach()
        set(options)
        foreach(form IN LISTS forms)
            get_filename_component(name "${form}" NAME_WE)
            string(TOUPPER "UI_${name}_H" guard)
            list(APPEND options "-D${guard}")
        endforeach()
        if(options)
            list(REMOVE_DUPLICATES options)
            set_property(TARGET ${target} APPEND PROPERTY AUTOMOC_MOC_OPTIONS ${options})
        endif()
    endforeach()
endfunction()

function(mirelta_check_dependencies)
    get_property(entries GLOBAL PROPERTY MIRELTA_DEPENDENCIES)
    set(unknown "")
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 target)
        list(GET parts 1 dep)
        list(GET parts 2 file)
        if(dep MATCHES "^\\$<" OR TARGET "${dep}")
            continue()
        endif()
        string(APPEND unknown "\n  ${target} depends on unknown target '${dep}' (${file})")
    endforeach()
    if(unknown)
        message(FATAL_ERROR "Unknown dependencies:${unknown}")
    endif()
endfunction()

function(mirelta_translations program)
    cmake_parse_arguments(T "" "OUTPUT_DIR" "TS_FILES;SOURCES" ${ARGN})
    if(T_UNPARSED_ARGUMENTS OR NOT T_TS_FILES OR NOT T_SOURCES OR NOT T_OUTPUT_DIR)
        message(FATAL_ERROR "mirelta_translations(${program}): TS_FILES, SOURCES and OUTPUT_DIR are required "
            "(unknown: ${T_UNPARSED_ARGUMENTS})")
    endif()
    set_source_files_properties(${T_TS_FILES} PROPERTIES OUTPUT_LOCATION ${T_OUTPUT_DIR})
    # The program reads them from its folder's Languages/, never from
    # itself: they are not put into it as resources (which would also give
    # the program the .qm files' build times).
    qt_add_translations(${program}
        TS_FILES ${T_TS_FILES}
        SOURCES ${T_SOURCES}
        QM_FILES_OUTPUT_VARIABLE qm_files
        LUPDATE_OPTIONS -locations none -source-language de)
endfunction()
