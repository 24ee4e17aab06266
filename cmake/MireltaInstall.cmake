# Where the installed programs and their files go: Debian's file-system
# layout under the prefix (/usr for a package), as GNUInstallDirs names it.
# Programs in bin/, the helper only PLINTH runs in libexec/plinth/, data in
# share/, the PC tool's folder (update data with the device's programs, so
# not architecture-independent) in lib/mirelta-pcupdater/; settings the
# operator may change in /etc, state in /var/lib, the unit, udev rules,
# sysusers.d and modules-load.d where Debian 12's packages put theirs.
#
#   mirelta_install_configured(<template> DESTINATION <place>/<folder> [RENAME <name>]
#       COMPONENT <component> [PERMISSIONS <mode...>])
#
# installs a file whose paths follow the prefix of the install itself
# (`cmake --install --prefix P`, or CPack's /usr), not that of the
# configuration: the template's @mirelta_bindir@, @mirelta_libexecdir@,
# @mirelta_datadir@, @mirelta_docdir@, @mirelta_sysconfdir@,
# @mirelta_statedir@ are filled in at install time. <place> is one of BIN,
# LIBEXEC, DATA, DOC, LIB, SYSCONF, STATE, UNIT, UDEV, SYSUSERS, MODULESLOAD (see
# cmake/MireltaInstallFile.cmake).
include_guard(GLOBAL)
include(GNUInstallDirs)

# The program folders of the installed Qt programs and PLINTH's probe,
# relative to the programs' folder (compiled in, so any prefix works).
file(RELATIVE_PATH MIRELTA_EXAM_INSTALLED_FOLDER "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_DATADIR}/mirelta-exam")
file(RELATIVE_PATH MIRELTA_PCUPDATER_INSTALLED_FOLDER "/${CMAKE_INSTALL_BINDIR}" "/lib/mirelta-pcupdater")
file(RELATIVE_PATH MIRELTA_XPROBE_INSTALLED "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBEXECDIR}/plinth/plinth-xprobe")

set(MIRELTA_INSTALL_FILE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/MireltaInstallFile.cmake")
# The services' state (@mirelta_statedir@) under every prefix: systemd's
# StateDirectory= is always below /var/lib.
set(MIRELTA_STATEDIR "/var/lib")

function(mirelta_install_configured template)
    cmake_parse_arguments(I "" "DESTINATION;RENAME;COMPONENT" "PERMISSIONS" ${ARGN})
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
    install(CODE "
        set(mirelta_template \"${template}\")
        set(mirelta_destination \"${I_DESTINATION}\")
        set(mirelta_name \"${I_RENAME}\")
        set(mirelta_permissions ${permissions})
        set(mirelta_bindir_relative \"${CMAKE_INSTALL_BINDIR}\")
        set(mirelta_libexecdir_relative \"${CMAKE_INSTALL_LIBEXECDIR}\")
        set(mirelta_datadir_relative \"${CMAKE_INSTALL_DATADIR}\")
        set(mirelta_statedir \"${MIRELTA_STATEDIR}\")
        set(mirelta_staging \"${CMAKE_BINARY_DIR}/install-configured\")
        unset(mirelta_link_target)
        include(\"${MIRELTA_INSTALL_FILE_SCRIPT}\")"
        COMPONENT ${I_COMPONENT})
endfunction()

#   mirelta_install_link(<place>/<path> <place>/<path of the target> COMPONENT <component>)
# installs a link to another installed file, both named by their places.
function(mirelta_install_link link target)
    cmake_parse_arguments(I "" "COMPONENT" "" ${ARGN})
    install(CODE "
        set(mirelta_destination \"${link}\")
        set(mirelta_link_target \"${target}\")
        set(mirelta_bindir_relative \"${CMAKE_INSTALL_BINDIR}\")
        set(mirelta_libexecdir_relative \"${CMAKE_INSTALL_LIBEXECDIR}\")
        set(mirelta_datadir_relative \"${CMAKE_INSTALL_DATADIR}\")
        set(mirelta_statedir \"${MIRELTA_STATEDIR}\")
        include(\"${MIRELTA_INSTALL_FILE_SCRIPT}\")
        unset(mirelta_link_target)"
        COMPONENT ${I_COMPONENT})
endfunction()

# What Debian asks of every package's documentation: the copyright file and
# the changelog (gzip -9n, so that the package is the same byte for byte
# from one build to the next) in share/doc/<package>, and each program's
# manual page.
#
#   mirelta_install_package_docs(<package> [README <file>] [MANPAGES <page.N>...])
set(MIRELTA_DEB_DIR "${CMAKE_CURRENT_LIST_DIR}/deb")
find_program(MIRELTA_GZIP gzip REQUIRED)

function(mirelta_install_package_docs package)
    cmake_parse_arguments(D "" "README" "MANPAGES" ${ARGN})
    set(out "${CMAKE_BINARY_DIR}/package-docs/${package}")
    set(mirelta_package "${package}")
    configure_file("${MIRELTA_DEB_DIR}/changelog.in" "${out}/changelog" @ONLY)
    set(gzipped "${out}/changelog.gz")
    foreach(page IN LISTS D_MANPAGES)
        get_filename_component(page "${page}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(name "${page}" NAME)
        configure_file("${page}" "${out}/man/${name}" @ONLY)
        list(APPEND gzipped "${out}/man/${name}.gz")
        string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section "${name}")
        install(FILES "${out}/man/${name}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}" COMPONENT ${package})
    endforeach()
    set(commands)
    foreach(file IN LISTS gzipped)
        string(REGEX REPLACE "\\.gz$" "" plain "${file}")
        list(APPEND commands COMMAND ${MIRELTA_GZIP} -9nf -k "${plain}")
    endforeach()
    add_custom_command(OUTPUT ${gzipped} ${commands}
        DEPENDS "${out}/changelog" ${D_MANPAGES}
        COMMENT "The documentation of the package ${package}" VERBATIM)
    add_custom_target(${package}_docs ALL DEPENDS ${gzipped})
    set(doc "${CMAKE_INSTALL_DOCDIR}")
    string(REGEX REPLACE "/[^/]*$" "/${package}" doc "${doc}")
    install(FILES "${MIRELTA_DEB_DIR}/copyright" "${out}/changelog.gz" DESTINATION "${doc}" COMPONENT ${package})
    if(D_README)
        install(FILES "${D_README}" DESTINATION "${doc}" COMPONENT ${package})
    endif()
endfunction()

# Every package's maintainer and its changelog's date for this version.
set(MIRELTA_MAINTAINER "Mirelta device software <software@mirelta.example>")
set(MIRELTA_RELEASE_DATE "Sun, 20 Dec 2026 06:00:00 +0000")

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

