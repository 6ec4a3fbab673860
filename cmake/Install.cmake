# What a Linux desktop needs to install the programs: the executables, the
# menu entries, the MIME types of the data files, the AppStream metainfo, the
# icons in the hicolor theme and the manual pages. Everything a build can make
# (the PNG icons, the compressed manual pages, the metainfo with its URLs) is
# made here, in build/data, never committed.
include(GNUInstallDirs)

find_program(VELTRANE_RSVG_CONVERT rsvg-convert REQUIRED DOC "renders the SVG icons to PNG (librsvg2-bin)")
find_program(VELTRANE_GZIP gzip REQUIRED)

# The README's screenshots are docs/*.png of the repository; AppStream wants
# them by a web URL. This is the URL under which the files of main's checkout
# are served raw, so that docs/optimor.png is ${VELTRANE_RAW_URL}/docs/optimor.png.
set(VELTRANE_RAW_URL "https://veltrane.example/optimor-tunivar/raw/main"
    CACHE STRING "Web URL of the repository's files as checked out from main, without a trailing slash")

set(VELTRANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VELTRANE_DATA_SOURCE ${PROJECT_SOURCE_DIR}/data)
set(VELTRANE_DATA_BUILD ${PROJECT_BINARY_DIR}/data)
add_custom_target(desktop_data ALL)

# The install rules of one windowed program's desktop files: its menu entry,
# the MIME type of its data files, its metainfo and its icons. ARGN goes to
# every install().
function(veltrane_install_desktop_files id)
  install(FILES ${VELTRANE_DATA_SOURCE}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${ARGN})
  install(FILES ${VELTRANE_DATA_SOURCE}/${id}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME ${id}.xml ${ARGN})
  install(FILES ${VELTRANE_DATA_BUILD}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${ARGN})
  install(FILES ${VELTRANE_DATA_SOURCE}/icons/${id}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps ${ARGN})
  foreach(size ${VELTRANE_ICON_SIZES})
    install(FILES ${VELTRANE_DATA_BUILD}/icons/hicolor/${size}x${size}/apps/${id}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps ${ARGN})
  endforeach()
endfunction()

# The files of one windowed program that the build makes from data/: the PNG
# icons and the metainfo with its screenshot URLs. Made for both programs
# whether or not the window exists yet, and installed by
# `cmake --install build --component desktop_data` (never into the package),
# so that the tests validate both programs' files as a desktop reads them.
function(veltrane_desktop_data id)
  set(outputs)
  foreach(size ${VELTRANE_ICON_SIZES})
    set(png ${VELTRANE_DATA_BUILD}/icons/hicolor/${size}x${size}/apps/${id}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VELTRANE_DATA_BUILD}/icons/hicolor/${size}x${size}/apps
      COMMAND ${VELTRANE_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
              ${VELTRANE_DATA_SOURCE}/icons/${id}.svg
      DEPENDS ${VELTRANE_DATA_SOURCE}/icons/${id}.svg
      COMMENT "Rendering the ${size}x${size} icon of ${id}"
      VERBATIM)
    list(APPEND outputs ${png})
  endforeach()
  configure_file(${VELTRANE_DATA_SOURCE}/${id}.metainfo.xml.in ${VELTRANE_DATA_BUILD}/${id}.metainfo.xml @ONLY)
  add_custom_target(${id}_data DEPENDS ${outputs})
  add_dependencies(desktop_data ${id}_data)
  veltrane_install_desktop_files(${id} COMPONENT desktop_data EXCLUDE_FROM_ALL)
endfunction()

veltrane_desktop_data(org.veltrane.Optimor)
veltrane_desktop_data(org.veltrane.Tunivar)

# Installs man/NAME.1 into man1, compressed as Debian wants it.
function(veltrane_install_manual_page name)
  set(page ${PROJECT_SOURCE_DIR}/man/${name}.1)
  set(compressed ${VELTRANE_DATA_BUILD}/man/${name}.1.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELTRANE_DATA_BUILD}/man
    # -n: no name or time stamp in the archive, so the package is reproducible.
    COMMAND ${VELTRANE_GZIP} -9 -n -c ${page} > ${compressed}
    DEPENDS ${page}
    COMMENT "Compressing the manual page of ${name}")
  add_custom_target(${name}_manual ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# veltrane_install_window(TARGET ID): a windowed program with its manual page
# and its desktop files.
function(veltrane_install_window target id)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  veltrane_install_manual_page(${target})
  veltrane_install_desktop_files(${id})
endfunction()

# veltrane_install_tool(TARGET): a command-line tool and its manual page.
function(veltrane_install_tool target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  veltrane_install_manual_page(${target})
endfunction()

# Each program installs itself from its folder under apps/ with one of the two
# calls above.

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
