# What `cmake --install` puts in place, and the Debian package CPack makes of it.

include(GNUInstallDirs)

# Debian keeps games in /usr/games; other prefixes get <prefix>/games too.
set(QUOMBEL_GAMES_DIR games CACHE STRING "Where the program goes, below the prefix")
set(QUOMBEL_MAINTAINER "quombel developers <quombel@example.org>"
    CACHE STRING "The Debian package's maintainer")

find_program(GZIP_PROGRAM gzip REQUIRED)
set(data ${CMAKE_CURRENT_SOURCE_DIR}/data)
# Compressed as Debian wants them: -n keeps the name and time out, so that a
# build gives the same bytes again.
foreach(file quombel.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz
                     COMMAND ${GZIP_PROGRAM} -9nc ${data}/${file} > ${file}.gz
                     DEPENDS ${data}/${file}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()
add_custom_target(quombel_install_data ALL
                  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/quombel.6.gz
                          ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(TARGETS quombel RUNTIME DESTINATION ${QUOMBEL_GAMES_DIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quombel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${data}/org.quombel.quombel.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${data}/org.quombel.quombel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${data}/quombel.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
# xscreensaver's settings panel for the program: its four answers as sliders.
install(FILES ${data}/quombel.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/xscreensaver/config)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${data}/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Beside the README, where its links and pictures point: the guide that
# concerns the installed program, and the pictures it shows. The other guides
# are about the source tree.
set(docs ${CMAKE_CURRENT_SOURCE_DIR}/docs)
install(FILES ${docs}/screen-saver.md ${docs}/dialogue.png ${docs}/drawing.png
              ${docs}/closing.png ${docs}/drawing.gif
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quombel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUOMBEL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUOMBEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, as the binary itself names them; the console
# font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS console-data)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver with a mind of its own")
# The synopsis, then the long description; CPack indents it as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION "quombel is a small interactive graphics demonstration. It asks
four numbers, then fills a 640 x 480 picture in 16 colours with random circles,
lines, boxes, sweeping lines, bursts of short lines and the odd message,
decided afresh on every pass by a cascade of eight random rules, until a key
is pressed.

It runs in a window or on the whole screen, and as a screen saver it draws
into the window the saver gives it (xscreensaver).")
include(CPack)
