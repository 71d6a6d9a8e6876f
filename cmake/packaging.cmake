# The Debian package: `cpack -G DEB` in a build folder after building.
set(CPACK_PACKAGE_NAME tilemint)
set(CPACK_PACKAGE_VENDOR "Tilemint developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sprite editor that saves sprites as C or assembler data")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tilemint paints sprites of up to 20 by 20 cells on a magnified grid and
saves them as text whose lines can be pasted into source code: a C array
of palette values, x86 assembler data rows, or monochrome Z80 assembler
rows. A colour picker chooses the drawing and background colours from an
editable palette.]=])
set(CPACK_PACKAGE_CONTACT "Tilemint developers <tilemint@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tilemint developers <tilemint@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies (Qt, the C++ runtime) come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
