# What `make install` puts where, and the Debian package made of it.
# Sounds and translations are built into the program as Qt resources, so the
# program finds them wherever it is installed. Nothing goes under /etc, and no
# autostart entry: starting at login is the user's choice, made in the settings.
include(GNUInstallDirs)

set(data ${PROJECT_SOURCE_DIR}/data)

# The desktop entry: menus list it, notification servers take the name and
# icon from it, and launching it again opens the running program's popup.
install(FILES ${data}/com.norvell.Pastiva.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data}/icons/com.norvell.Pastiva.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${data}/icons/com.norvell.Pastiva-symbolic.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)
# The tray icon's images by name, which a StatusNotifierItem host draws in its
# panel's colours (scripts/make-tray-symbolic-icons.sh makes them).
file(GLOB tray_symbolic_icons ${data}/icons/tray/*-symbolic.svg)
install(FILES ${tray_symbolic_icons} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)
install(FILES ${data}/completion/pastiva DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The AppStream metainfo, by which software centres list Pastiva: its
# screenshots are those of docs/, published under PASTIVA_SCREENSHOTS_URL.
set(PASTIVA_SCREENSHOTS_URL "https://norvell.com/pastiva/screenshots" CACHE STRING
  "Web address where the screenshots of docs/ are published, for the AppStream metainfo")
file(READ ${data}/com.norvell.Pastiva.metainfo.xml.in metainfo)
if(NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "data/com.norvell.Pastiva.metainfo.xml.in: its first release must be version ${PROJECT_VERSION}")
endif()
configure_file(${data}/com.norvell.Pastiva.metainfo.xml.in ${PROJECT_BINARY_DIR}/com.norvell.Pastiva.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/com.norvell.Pastiva.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog, compressed as Debian keeps them (no
# timestamp in the gzip header, so the package is reproducible).
configure_file(${data}/man/pastiva.1 ${CMAKE_CURRENT_BINARY_DIR}/pastiva.1 @ONLY)
file(STRINGS ${data}/doc/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^pastiva \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/doc/changelog: its first entry must be for version ${PROJECT_VERSION}")
endif()
set(compressed)
foreach(file ${CMAKE_CURRENT_BINARY_DIR}/pastiva.1 ${data}/doc/changelog)
  get_filename_component(name ${file} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}
    COMMAND gzip -9 -n -f ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(pastiva_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/pastiva.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz ${data}/doc/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pastiva)

# The Debian package (make deb): the libraries from dpkg-shlibdeps, and what the
# program loads at run time without linking it, by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pastiva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Norvell)
set(CPACK_PACKAGE_CONTACT "Pastiva developers <pastiva@norvell.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard history with a keyboard-driven popup")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pastiva keeps every copy made on the desktop (plain text, rich text, HTML,
images and files, with every format the copying application offered) in a
database of the user's own, and brings earlier copies back from a popup
opened with a global key or from the tray: type to filter, press Return, and
the item is back on the clipboard or pasted into the window in front.
Frequently used items can be pinned to a letter. Copies from excluded
applications, and anything a password manager marks as concealed, are not
recorded. A command line and a D-Bus interface drive it from scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon engine and the X11 and Wayland platforms are plugins Qt loads;
# the English data lets text in images be found.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins, qt6-wayland, tesseract-ocr-eng")
# Copies often hold emoji, which without a colour emoji font show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/;/build[^/]*/")
include(CPack)
