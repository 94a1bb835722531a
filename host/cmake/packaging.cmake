# The Debian package (CPack: `cmake --build <dir> --target package`, written to
# CLOVERHUB_DIST_DIR) holds what the install rules above install. The per-user release archive
# is made by packaging/make-archive.sh; scripts/release.sh makes both.

if(DEFINED CLOVERHUB_VERSION)
  set(cloverhub_package_version "${CLOVERHUB_VERSION}")
else()
  set(cloverhub_package_version "${PROJECT_VERSION}")
endif()
set(CLOVERHUB_DIST_DIR "${CMAKE_CURRENT_SOURCE_DIR}/../dist" CACHE PATH "Where release packages are written")

# The desktop entry was written for the prefix this tree was configured with; a package, or an
# install with another --prefix, puts the program elsewhere, so at install time the entry is
# pointed at the program where this install puts it.
string(CONFIGURE [[
  set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications/com.cloverhub.desktop.desktop")
  file(READ "${entry}" text)
  string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/cloverhub-desktop %u" text "${text}")
  file(WRITE "${entry}" "${text}")
]] cloverhub_entry_prefix @ONLY)
install(CODE "${cloverhub_entry_prefix}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cloverhub-desktop)
set(CPACK_PACKAGE_VERSION "${cloverhub_package_version}")
set(CPACK_PACKAGE_VENDOR Cloverhub)
set(CPACK_PACKAGE_CONTACT "Cloverhub <desktop@cloverhub.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cloverhub desktop app")
# CPack puts the summary above this as the description's first line.
set(CPACK_PACKAGE_DESCRIPTION "The desktop client of Cloverhub, where creators run communities: chat rooms, direct
messages, notifications, courses and the community's administration in one window.
It opens cloverhub: links. This system-wide copy is updated by the package manager.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The staging install runs with DESTDIR, so CMAKE_INSTALL_PREFIX is /usr while it runs and the
# desktop entry above names /usr/bin.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX "${CLOVERHUB_DIST_DIR}")
# The pages draw icons, reactions and the rising-star mark as emoji, which need a colour font.
set(CLOVERHUB_FONT_DEPENDS "fonts-noto-color-emoji")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  # Read from the libraries the program is linked with, with the versions it needs; CPack adds
  # them to the fonts named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CLOVERHUB_FONT_DEPENDS}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libwebkit2gtk-4.1-0, libjavascriptcoregtk-4.1-0, libgtk-3-0, libgdk-pixbuf-2.0-0, libglib2.0-0, libsoup-3.0-0, libbrotli1, libsodium23, libarchive13, libstdc++6, libgcc-s1, libc6, ${CLOVERHUB_FONT_DEPENDS}")
endif()
include(CPack)
