# Run at install time (mirelta_install_configured): fills a template's
# places from the prefix of this install and installs it. Debian's layout:
# with the prefix /usr, settings are in /etc, state in /var, the unit and
# udev rules in /lib (Debian 12); under any other prefix P all of them are
# below P but the state (mirelta_statedir, given by MireltaInstall.cmake):
# variable data stays under /var for every prefix.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
    set(mirelta_sysconfdir "/etc")
    set(mirelta_rootlibdir "/lib")
else()
    set(mirelta_sysconfdir "${prefix}/etc")
    set(mirelta_rootlibdir "${prefix}/lib")
endif()
set(mirelta_bindir "${prefix}/${mirelta_bindir_relative}")
set(mirelta_sbindir "${prefix}/${mirelta_sbindir_relative}")
set(mirelta_libexecdir "${prefix}/${mirelta_libexecdir_relative}")
set(mirelta_datadir "${prefix}/${mirelta_datadir_relative}")
set(mirelta_docdir "${mirelta_datadir}/doc")
set(mirelta_libdir "${prefix}/lib")
set(mirelta_mandir "${prefix}/${mirelta_mandir_relative}")

set(places
    BIN "${mirelta_bindir}" SBIN "${mirelta_sbindir}" LIBEXEC "${mirelta_libexecdir}" DATA "${mirelta_datadir}"
    DOC "${mirelta_docdir}" LIB "${mirelta_libdir}" MAN "${mirelta_mandir}" SYSCONF "${mirelta_sysconfdir}" STATE "${mirelta_statedir}"
    UNIT "${mirelta_rootlibdir}/systemd/system" UDEV "${mirelta_rootlibdir}/udev/rules.d"
    SYSUSERS "${prefix}/lib/sysusers.d" MODULESLOAD "${prefix}/lib/modules-load.d")
# A place's folder and what follows it: UNIT, SYSCONF/default, ...
function(mirelta_place_folder path out)
    string(FIND "${path}" "/" slash)
    if(slash LESS 0)
        set(place "${path}")
        set(below "")
    else()
        string(SUBSTRING "${path}" 0 ${slash} place)
        string(SUBSTRING "${path}" ${slash} -1 below)
    endif()
    list(FIND places "${place}" at)
    if(at LESS 0)
        message(FATAL_ERROR "mirelta_install_configured: no place ${place} (${path})")
    endif()
    math(EXPR at "${at} + 1")
    list(GET places ${at} folder)
    set(${out} "${folder}${below}" PARENT_SCOPE)
endfunction()

if(DEFINED mirelta_link_target)
    # A link (absolute, as it leaves its top-level folder) to an installed file.
    mirelta_place_folder("${mirelta_destination}" link)
    mirelta_place_folder("${mirelta_link_target}" target)
    get_filename_component(parent "$ENV{DESTDIR}${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${target}")
    file(CREATE_LINK "${target}" "$ENV{DESTDIR}${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${link}")
else()
    mirelta_place_folder("${mirelta_destination}" folder)
    set(staged "${mirelta_staging}/${mirelta_destination}/${mirelta_name}")
    configure_file("${mirelta_template}" "${staged}" @ONLY)
    if(mirelta_gzip)
        # As Debian asks for a manual page: no name and no time in the header.
        execute_process(COMMAND gzip -9n -c "${staged}" OUTPUT_FILE "${staged}.gz" COMMAND_ERROR_IS_FATAL ANY)
        set(staged "${staged}.gz")
    endif()
    # file(INSTALL) puts DESTDIR in front itself.
    file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${staged}" PERMISSIONS ${mirelta_permissions})
endif()
