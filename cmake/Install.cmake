# SPDX-License-Identifier: GPL-3.0-or-later
# What a Linux desktop needs to install the programs: the executables, the
# menu entries, the MIME types of the data files, the AppStream metainfo, the
# icons in the hicolor theme and the manual pages. Everything a build can make
# (the PNG icons, the compressed manual pages, the metainfo with its URLs) is
# made here, in build/data, never committed.
include(GNUInstallDirs)

find_program(VELTRANE_RSVG_CONVERT rsvg-convert REQUIRED DOC "renders the SVG icons to PNG (librsvg2-bin)")
find_program(VELTRANE_GZIP gzip REQUIRED)

# The project's web home. The metainfo names it as the homepage, the
# hosting's page under it where users report faults as the bug tracker,
# and its files as checked out from main (raw) as the
# screenshots, since AppStream wants the README's docs/*.png by a web URL:
# docs/optimor.png is ${VELTRANE_PROJECT_URL}/raw/main/docs/optimor.png.
set(VELTRANE_PROJECT_URL "https://veltrane.example/optimor-tunivar"
    CACHE STRING "Web URL of the project's home, without a trailing slash")
set(VELTRANE_RAW_URL ${VELTRANE_PROJECT_URL}/raw/main)
set(VELTRANE_BUG_TRACKER_URL ${VELTRANE_PROJECT_URL}/issues)

set(VELTRANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VELTRANE_DATA_SOURCE ${PROJECT_SOURCE_DIR}/data)
set(VELTRANE_DATA_BUILD ${PROJECT_BINARY_DIR}/data)
add_custom_target(desktop_data ALL)

# The install rules of data/icons/NAME.svg and its PNG renderings in the
# hicolor theme's CONTEXT (apps, mimetypes). ARGN goes to every install().
function(veltrane_install_icon name context)
  install(FILES ${VELTRANE_DATA_SOURCE}/icons/${name}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context} ${ARGN})
  foreach(size ${VELTRANE_ICON_SIZES})
    install(FILES ${VELTRANE_DATA_BUILD}/icons/hicolor/${size}x${size}/${context}/${name}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context} ${ARGN})
  endforeach()
endfunction()

# The install rules of one windowed program's desktop files: its menu entry,
# the MIME type of its data files with the type's icon MIME_ICON, its
# metainfo and its icons. ARGN goes to every install().
function(veltrane_install_desktop_files id mime_icon)
  install(FILES ${VELTRANE_DATA_SOURCE}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${ARGN})
  install(FILES ${VELTRANE_DATA_SOURCE}/${id}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME ${id}.xml ${ARGN})
  install(FILES ${VELTRANE_DATA_BUILD}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${ARGN})
  veltrane_install_icon(${id} apps ${ARGN})
  veltrane_install_icon(${mime_icon} mimetypes ${ARGN})
endfunction()

# The PNG renderings of data/icons/NAME.svg in every size, for the hicolor
# theme's CONTEXT (apps, mimetypes); their paths are appended to the list
# variable LIST_NAME.
function(veltrane_render_icon name context list_name)
  set(pngs)
  foreach(size ${VELTRANE_ICON_SIZES})
    set(folder ${VELTRANE_DATA_BUILD}/icons/hicolor/${size}x${size}/${context})
    add_custom_command(
      OUTPUT ${folder}/${name}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${VELTRANE_RSVG_CONVERT} --width=${size} --height=${size} --output=${folder}/${name}.png
              ${VELTRANE_DATA_SOURCE}/icons/${name}.svg
      DEPENDS ${VELTRANE_DATA_SOURCE}/icons/${name}.svg
      COMMENT "Rendering the ${size}x${size} icon ${name}"
      VERBATIM)
    list(APPEND pngs ${folder}/${name}.png)
  endforeach()
  set(${list_name} ${${list_name}} ${pngs} PARENT_SCOPE)
endfunction()

# The files of one windowed program that the build makes from data/: the PNG
# icons of the program and of its data files' type, and the metainfo with its
# URLs. Made for both programs whether or not the window exists yet, and
# installed by `cmake --install build --component desktop_data` (never into
# the package), so that the tests validate both programs' files as a desktop
# reads them.
function(veltrane_desktop_data id mime_icon)
  set(outputs)
  veltrane_render_icon(${id} apps outputs)
  veltrane_render_icon(${mime_icon} mimetypes outputs)
  configure_file(${VELTRANE_DATA_SOURCE}/${id}.metainfo.xml.in ${VELTRANE_DATA_BUILD}/${id}.metainfo.xml @ONLY)
  add_custom_target(${id}_data DEPENDS ${outputs})
  add_dependencies(desktop_data ${id}_data)
  veltrane_install_desktop_files(${id} ${mime_icon} COMPONENT desktop_data EXCLUDE_FROM_ALL)
  # For veltrane_install_window, which installs the same files.
  set(VELTRANE_MIME_ICON_${id} ${mime_icon} PARENT_SCOPE)
endfunction()

# Each program with the icon of its data files' type (named after the type).
veltrane_desktop_data(org.veltrane.Optimor application-x-optimor-data)
veltrane_desktop_data(org.veltrane.Tunivar application-x-tunivar-data)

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
  veltrane_install_desktop_files(${id} ${VELTRANE_MIME_ICON_${id}})
endfunction()

# veltrane_install_tool(TARGET): a command-line tool and its manual page.
function(veltrane_install_tool target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  veltrane_install_manual_page(${target})
endfunction()

# Each program installs itself from its folder under apps/ with one of the two
# calls above.
