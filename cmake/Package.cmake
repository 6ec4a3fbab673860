# The Debian package: one package with the programs, the command-line tools and
# the desktop files of cmake/Install.cmake. `./setup.sh package` builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME optimor-tunivar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Veltrane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching programs on numerical optimisation and loop tuning")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/data/debian/description)
set(VELTRANE_PACKAGE_MAINTAINER "Veltrane <maintainers@veltrane.example>"
    CACHE STRING "Name and e-mail address of the package's maintainer")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELTRANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps finds the Qt libraries that the executables link. Qt loads
# its platform plugins and the window's font at run time, so no link names
# them: qt6-qpa-plugins (Qt's further platform plugins; Debian 12 ships the
# X11 and offscreen ones in libqt6gui6 itself), a font, and Qt's translations
# (its dialogs in the programs' languages) are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, qt6-translations-l10n")

set(VELTRANE_DOC_BUILD ${PROJECT_BINARY_DIR}/data/doc)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${VELTRANE_DOC_BUILD}/changelog @ONLY)
add_custom_command(
  OUTPUT ${VELTRANE_DOC_BUILD}/changelog.gz
  COMMAND ${VELTRANE_GZIP} -9 -n -f -k ${VELTRANE_DOC_BUILD}/changelog
  DEPENDS ${VELTRANE_DOC_BUILD}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${VELTRANE_DOC_BUILD}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${VELTRANE_DOC_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})

include(CPack)
