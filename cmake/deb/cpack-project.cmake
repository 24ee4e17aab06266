# Read by cpack before it makes the packages (CPACK_PROJECT_CONFIG_FILE):
# CPack's DEB generator gives every member of the .deb and of its tar
# archives the time SOURCE_DATE_EPOCH names (and gzip's header none), so
# that two builds of one commit make the same packages byte for byte. The
# time is the one the configuration took from the commit, whatever the
# environment cpack runs in.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_MIRELTA_SOURCE_DATE_EPOCH}")
