# The Debian package that `cpack` makes of an installation (cmake --build build &&
# cpack --config build/CPackConfig.cmake): the programs, the desktop entry, the icon,
# the metainfo, the MIME type and the man pages under /usr, with the libraries it needs
# found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zelmorand)
set(CPACK_PACKAGE_VENDOR "The ZELMORAND team")
set(CPACK_PACKAGE_CONTACT "The ZELMORAND team <zelmorand@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zelmorand.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Emulator of the Proteus III home computer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "ZELMORAND emulates the Proteus III, a small home computer of the early 1980s built\n"
       "around the Motorola 6803, with its 14K and 8K BASIC and its monitor, K7 cassette\n"
       "images, a debugger, the headless runner zelmorand-run and the assembler asm6803.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
