# The three Debian packages, one per program, from the install rules
# (CPack's DEB generator): plinth, mirelta-exam, mirelta-pcupdater. Their
# dependencies come from the binaries (dpkg-shlibdeps); the version is the
# project's. `cmake --workflow --preset packages` makes them (README).
include_guard(GLOBAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirelta)
set(CPACK_PACKAGE_VENDOR "Mirelta")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${MIRELTA_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
# Laid out for /usr, installed with DESTDIR: the install rules put settings
# in /etc and the unit in /lib from that prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL plinth)
if(MIRELTA_WITH_QT)
  list(APPEND CPACK_COMPONENTS_ALL mirelta-exam mirelta-pcupdater)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Every time in the packages is the sources' (cmake/MireltaInstall.cmake).
set(CPACK_MIRELTA_SOURCE_DATE_EPOCH "${MIRELTA_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/deb/cpack-project.cmake")

set(CPACK_DEBIAN_PLINTH_PACKAGE_NAME plinth)
set(CPACK_DEBIAN_PLINTH_PACKAGE_SECTION misc)
# The maintainer scripts' tools: systemd-sysusers makes the user. udev
# applies 70-plinth.rules: without it the /dev/plinth/ names that the
# environment file uses never appear.
set(CPACK_DEBIAN_PLINTH_PACKAGE_DEPENDS "systemd | systemd-standalone-sysusers, udev")
set(CPACK_COMPONENT_PLINTH_DESCRIPTION "controller daemon of the Mirelta eye-test screening device
PLINTH drives the device: the inner display (PNG pictures), the TMCL motor
module on a serial port, the I2C board (glare ring, 28 visual-field LEDs),
the TCP links to the exam program and the USB serial link to the PC update
tool. The package runs it as the systemd service plinth.service, as user
plinth, with its udev rules, its environment file /etc/default/plinth and
the project's test pictures.")

set(CPACK_DEBIAN_MIRELTA-EXAM_PACKAGE_NAME mirelta-exam)
set(CPACK_DEBIAN_MIRELTA-EXAM_PACKAGE_SECTION misc)
# The forms are laid out for Arial's metrics (common/appfont: Liberation
# Sans): another font cuts their labels.
set(CPACK_DEBIAN_MIRELTA-EXAM_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_MIRELTA-EXAM_PACKAGE_RECOMMENDS "plinth")
set(CPACK_COMPONENT_MIRELTA-EXAM_DESCRIPTION "exam program of the Mirelta eye-test screening device
Mirelta_Exam is the operator's program on the device's 800 x 480 touch
panel: it loads an exam template, walks its test steps and eyes, drives the
device through PLINTH, grades the answers, and shows and prints the
results. Its settings are in /etc/mirelta-exam/Settings.ini.")

set(CPACK_DEBIAN_MIRELTA-PCUPDATER_PACKAGE_NAME mirelta-pcupdater)
set(CPACK_DEBIAN_MIRELTA-PCUPDATER_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_MIRELTA-PCUPDATER_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_COMPONENT_MIRELTA-PCUPDATER_DESCRIPTION "PC update tool of the Mirelta eye-test screening device
Mirelta_PCUpdater finds the device on USB and sends it pictures, exam
templates and programs, or fills a USB stick with them. Its udev rule gives
the device's tty to the user logged in at the seat and to the group
dialout.")

include(CPack)
