# Where the installed programs and their files go: Debian's file-system
# layout under the prefix (/usr for a package), as GNUInstallDirs names it.
# Programs in bin/, the daemon PLINTH in sbin/, the helper only PLINTH runs
# in libexec/plinth/, data in share/, the PC tool's folder (update data with
# the device's programs, so not architecture-independent) in
# lib/mirelta-pcupdater/; settings the operator may change in /etc, state in
# /var/lib, the unit, udev rules, sysusers.d and modules-load.d where Debian
# 12's packages put theirs.
#
#   mirelta_install_configured(<template> DESTINATION <place>/<folder> [RENAME <name>]
#       COMPONENT <component> [PERMISSIONS <mode...>] [GZIP])
#
# installs a file whose paths follow the prefix of the install itself
# (`cmake --install --prefix P`, or CPack's /usr), not that of the
# configuration: the template's @mirelta_bindir@, @mirelta_sbindir@,
# @mirelta_libexecdir@, @mirelta_datadir@, @mirelta_docdir@, @mirelta_libdir@,
# @mirelta_sysconfdir@, @mirelta_statedir@, @mirelta_rootlibdir@ are filled
# in at install time, and so are @mirelta_version@ and @mirelta_month@ (the
# month of the sources' time, for a manual page). GZIP installs it as
# <name>.gz (gzip -9n: no name, no time). <place> is one of BIN, SBIN,
# LIBEXEC, DATA, DOC, LIB, MAN, SYSCONF, STATE, UNIT, UDEV, SYSUSERS,
# MODULESLOAD (see cmake/MireltaInstallFile.cmake).
include_guard(GLOBAL)
include(GNUInstallDirs)

# The program folders of the installed Qt programs, relative to their
# folder bin/, and PLINTH's probe, relative to PLINTH's sbin/ (compiled in,
# so any prefix works).
file(RELATIVE_PATH MIRELTA_EXAM_INSTALLED_FOLDER "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_DATADIR}/mirelta-exam")
file(RELATIVE_PATH MIRELTA_PCUPDATER_INSTALLED_FOLDER "/${CMAKE_INSTALL_BINDIR}" "/lib/mirelta-pcupdater")
file(RELATIVE_PATH MIRELTA_XPROBE_INSTALLED "/${CMAKE_INSTALL_SBINDIR}" "/${CMAKE_INSTALL_LIBEXECDIR}/plinth/plinth-xprobe")

# The time of the sources, for every time the packages carry (their
# members, the changelog, the manual pages' month): SOURCE_DATE_EPOCH when
# given, else the commit's time, so that two builds of one commit are the
# same byte for byte. Sources without git and without SOURCE_DATE_EPOCH
# take the time of the changelog's source.
set(MIRELTA_DEB_DIR "${CMAKE_CURRENT_LIST_DIR}/deb")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(MIRELTA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${CMAKE_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE MIRELTA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0)
        file(TIMESTAMP "${MIRELTA_DEB_DIR}/changelog" MIRELTA_SOURCE_DATE_EPOCH "%s" UTC)
        message(STATUS "No git history: the packages' time is that of cmake/deb/changelog")
    endif()
endif()
if(NOT MIRELTA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH >${MIRELTA_SOURCE_DATE_EPOCH}< is no time in seconds since 1970")
endif()

#   mirelta_format_time(<out> <format>): the sources' time in string(TIMESTAMP)'s <format>, UTC.
function(mirelta_format_time out format)
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(had_saved FALSE)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(had_saved TRUE)
    endif()
    # string(TIMESTAMP) gives this variable's time in place of the clock's.
    set(ENV{SOURCE_DATE_EPOCH} "${MIRELTA_SOURCE_DATE_EPOCH}")
    string(TIMESTAMP text "${format}" UTC)
    if(had_saved)
        set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    else()
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
mirelta_format_time(MIRELTA_SOURCE_DATE "%a, %d %b %Y %H:%M:%S +0000")
mirelta_format_time(MIRELTA_SOURCE_MONTH "%B %Y")

# Every package's maintainer.
set(MIRELTA_MAINTAINER "Mirelta device software <software@mirelta.example>")

set(MIRELTA_INSTALL_FILE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/MireltaInstallFile.cmake")
# The services' state (@mirelta_statedir@) under every prefix: systemd's
# StateDirectory= is always below /var/lib.
set(MIRELTA_STATEDIR "/var/lib")
# What every install-time script is told: the layout under the prefix.
set(MIRELTA_INSTALL_LAYOUT "
        set(mirelta_bindir_relative \"${CMAKE_INSTALL_BINDIR}\")
        set(mirelta_sbindir_relative \"${CMAKE_INSTALL_SBINDIR}\")
        set(mirelta_libexecdir_relative \"${CMAKE_INSTALL_LIBEXECDIR}\")
        set(mirelta_datadir_relative \"${CMAKE_INSTALL_DATADIR}\")
        set(mirelta_mandir_relative \"${CMAKE_INSTALL_MANDIR}\")
        set(mirelta_version \"${PROJECT_VERSION}\")
        set(mirelta_month \"${MIRELTA_SOURCE_MONTH}\")
        set(mirelta_statedir \"${MIRELTA_STATEDIR}\")")

function(mirelta_install_configured template)
    cmake_parse_arguments(I "GZIP" "DESTINATION;RENAME;COMPONENT" "PERMISSIONS" ${ARGN})
    if(I_UNPARSED_ARGUMENTS OR NOT I_DESTINATION OR NOT I_COMPONENT)
        message(FATAL_ERROR "mirelta_install_configured(${template}): needs DESTINATION and COMPONENT")
    endif()
    get_filename_component(template "${template}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT I_RENAME)
        get_filename_component(I_RENAME "${template}" NAME)
    endif()
    if(NOT I_PERMISSIONS)
        set(I_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    string(REPLACE ";" " " permissions "${I_PERMISSIONS}")
    install(CODE "${MIRELTA_INSTALL_LAYOUT}
        set(mirelta_template \"${template}\")
        set(mirelta_destination \"${I_DESTINATION}\")
        set(mirelta_name \"${I_RENAME}\")
        set(mirelta_permissions ${permissions})
        set(mirelta_gzip ${I_GZIP})
        set(mirelta_staging \"${CMAKE_BINARY_DIR}/install-configured\")
        unset(mirelta_link_target)
        include(\"${MIRELTA_INSTALL_FILE_SCRIPT}\")"
        COMPONENT ${I_COMPONENT})
endfunction()

#   mirelta_install_link(<place>/<path> <place>/<path of the target> COMPONENT <component>)
# installs a link to another installed file, both named by their places.
function(mirelta_install_link link target)
    cmake_parse_arguments(I "" "COMPONENT" "" ${ARGN})
    install(CODE "${MIRELTA_INSTALL_LAYOUT}
        set(mirelta_destination \"${link}\")
        set(mirelta_link_target \"${target}\")
        include(\"${MIRELTA_INSTALL_FILE_SCRIPT}\")
        unset(mirelta_link_target)"
        COMPONENT ${I_COMPONENT})
endfunction()

# The changelog of a package, in Debian's form, from cmake/deb/changelog:
# the entries of this version and those before it, newest first. An entry
# with no date of its own (a version not yet released) is dated by the
# sources' time.
#   mirelta_package_changelog(<package> <out file>)
function(mirelta_package_changelog package out)
    set(source "${MIRELTA_DEB_DIR}/changelog")
    file(READ "${source}" text)
    # Lines as a list: the items' own semicolons kept apart first.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(changelog "")
    set(keep FALSE)
    set(found FALSE)
    set(date "")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        elseif(line MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)( -- (.+))?$")
            if(keep)
                string(APPEND changelog "\n -- ${MIRELTA_MAINTAINER}  ${date}\n\n")
            endif()
            set(version "${CMAKE_MATCH_1}")
            set(date "${CMAKE_MATCH_3}")
            if(date STREQUAL "")
                set(date "${MIRELTA_SOURCE_DATE}")
            endif()
            if(version VERSION_GREATER PROJECT_VERSION)
                set(keep FALSE)
            else()
                set(keep TRUE)
                string(APPEND changelog "${package} (${version}) stable; urgency=medium\n\n")
            endif()
            if(version VERSION_EQUAL PROJECT_VERSION)
                set(found TRUE)
            endif()
        elseif(line MATCHES "^  ")
            if(keep)
                string(APPEND changelog "${line}\n")
            endif()
        else()
            message(FATAL_ERROR "${source}:${number}: neither a version (X.Y.Z [-- DATE]) nor an item (indented by two spaces): ${line}")
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "${source} has no entry for the version ${PROJECT_VERSION}: write what it changes there")
    endif()
    string(APPEND changelog "\n -- ${MIRELTA_MAINTAINER}  ${date}\n")
    string(REPLACE "${semicolon}" ";" changelog "${changelog}")
    mirelta_write_if_changed("${out}" "${changelog}")
endfunction()

# Writes a generated file only when its text changes (so that what is made
# from it is not made again at every configuration), nothing filled in.
function(mirelta_write_if_changed file text)
    file(WRITE "${file}.new" "${text}")
    file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
    file(REMOVE "${file}.new")
endfunction()

# What Debian asks of every package's documentation: the copyright file and
# the changelog (gzip -9n, so that the package is the same byte for byte
# from one build to the next) in share/doc/<package>, and each program's
# manual page (filled in at install time with the install's places).
# COPYRIGHT_EXTRA adds a paragraph for files of others to the copyright file.
#
#   mirelta_install_package_docs(<package> [README <file>] [MANPAGES <page.N>...]
#       [COPYRIGHT_EXTRA <paragraph file>])
find_program(MIRELTA_GZIP gzip REQUIRED)

function(mirelta_install_package_docs package)
    cmake_parse_arguments(D "" "README;COPYRIGHT_EXTRA" "MANPAGES" ${ARGN})
    set(out "${CMAKE_BINARY_DIR}/package-docs/${package}")
    mirelta_package_changelog(${package} "${out}/changelog")
    set(copyright "${MIRELTA_DEB_DIR}/copyright")
    if(D_COPYRIGHT_EXTRA)
        get_filename_component(extra "${D_COPYRIGHT_EXTRA}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(READ "${copyright}" common)
        file(READ "${extra}" paragraph)
        set(copyright "${out}/copyright")
        mirelta_write_if_changed("${copyright}" "${common}\n${paragraph}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MIRELTA_DEB_DIR}/copyright" "${extra}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MIRELTA_DEB_DIR}/changelog")
    foreach(page IN LISTS D_MANPAGES)
        get_filename_component(name "${page}" NAME)
        string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section "${name}")
        mirelta_install_configured("${page}" DESTINATION MAN/man${section} GZIP COMPONENT ${package})
    endforeach()
    add_custom_command(OUTPUT "${out}/changelog.gz"
        COMMAND ${MIRELTA_GZIP} -9nf -k "${out}/changelog"
        DEPENDS "${out}/changelog"
        COMMENT "The changelog of the package ${package}" VERBATIM)
    add_custom_target(${package}_docs ALL DEPENDS "${out}/changelog.gz")
    set(doc "${CMAKE_INSTALL_DOCDIR}")
    string(REGEX REPLACE "/[^/]*$" "/${package}" doc "${doc}")
    install(FILES "${copyright}" "${out}/changelog.gz" DESTINATION "${doc}" COMPONENT ${package})
    if(D_README)
        install(FILES "${D_README}" DESTINATION "${doc}" COMPONENT ${package})
    endif()
endfunction()

# The maintainer scripts and configuration files of a package, for CPack (its
# packages are always laid out for /usr, so these name /etc and /var/lib
# at configuration).
#   mirelta_package_control(<package> [SCRIPTS <file>...] [CONFFILES <path>...])
function(mirelta_package_control package)
    cmake_parse_arguments(C "" "" "SCRIPTS;CONFFILES" ${ARGN})
    set(out "${CMAKE_BINARY_DIR}/package-control/${package}")
    set(mirelta_statedir "${MIRELTA_STATEDIR}")
    set(mirelta_sysconfdir "/etc")
    set(files)
    foreach(script IN LISTS C_SCRIPTS)
        get_filename_component(script "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(name "${script}" NAME)
        configure_file("${script}" "${out}/${name}" @ONLY
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        list(APPEND files "${out}/${name}")
    endforeach()
    if(C_CONFFILES)
        list(JOIN C_CONFFILES "\n" lines)
        file(WRITE "${out}/conffiles" "${lines}\n")
        list(APPEND files "${out}/conffiles")
    endif()
    string(TOUPPER "${package}" upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA "${files}" CACHE INTERNAL "")
    set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_STRICT_PERMISSION TRUE CACHE INTERNAL "")
endfunction()
