# Installing: the two programs in bin/, the shipped data in share/pitchlore
# (the program looks there first, next to its own bin/), and what a Linux
# desktop needs to offer the program in its menus and for its files.
include(GNUInstallDirs)

set(PITCHLORE_APP_ID org.pitchlore.Pitchlore)
set(_desktop "${CMAKE_SOURCE_DIR}/data/desktop")

install(TARGETS pitchlore pitchlore-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program folder: everything under data/ but the desktop files (installed
# where the desktop looks for them) and the readable source of the samples
# (compiled into initsplays.bak).
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION ${CMAKE_INSTALL_DATADIR}/pitchlore
        PATTERN desktop EXCLUDE
        PATTERN sampleplays EXCLUDE)

install(FILES "${_desktop}/${PITCHLORE_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${_desktop}/${PITCHLORE_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${_desktop}/${PITCHLORE_APP_ID}.mime.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${PITCHLORE_APP_ID}.xml)
install(FILES "${_desktop}/icons/${PITCHLORE_APP_ID}.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${_desktop}/icons/${PITCHLORE_APP_ID}-${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PITCHLORE_APP_ID}.png)
endforeach()
install(FILES "${_desktop}/pitchlore-cli.bash-completion"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME pitchlore-cli)

# The man page of pitchlore-cli is made from its own --help, so it never
# drifts from the program.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(_man "${CMAKE_BINARY_DIR}/pitchlore-cli.1")
  add_custom_command(OUTPUT "${_man}"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
            --name "command-line tool of Soccer Pitchlore"
            --include "${_desktop}/pitchlore-cli.h2m"
            --output "${_man}" $<TARGET_FILE:pitchlore-cli>
    DEPENDS pitchlore-cli "${_desktop}/pitchlore-cli.h2m"
    COMMENT "Writing the pitchlore-cli man page"
    VERBATIM)
  # Installed compressed, as Debian keeps its man pages (-n: the same bytes
  # for the same page, whenever it is built).
  add_custom_command(OUTPUT "${_man}.gz"
    COMMAND gzip -9nkf "${_man}"
    DEPENDS "${_man}"
    VERBATIM)
  add_custom_target(manpage ALL DEPENDS "${_man}.gz")
  install(FILES "${_man}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no man page for pitchlore-cli (scripts/install-deps.sh installs it)")
endif()

# `make package` / `cpack -G DEB`: a Debian package whose library dependencies
# come from dpkg-shlibdeps; only what no binary links (the Qt platform
# plugins, the fonts, xdg-utils for help and mail) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pitchlore)
set(CPACK_PACKAGE_VENDOR "Soccer Pitchlore")
set(CPACK_PACKAGE_CONTACT "Soccer Pitchlore developers <pitchlore@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Draw, animate and publish soccer plays and drills")
# CPack puts the summary first and indents the rest itself.
set(CPACK_PACKAGE_DESCRIPTION "Soccer Pitchlore keeps a coach's plays and drills in a personal database: \
sketches of the field with players, balls, equipment and lines, a written explanation for every step, \
animation from one sketch to the next, and publishing as pictures, web pages, PDF, animated GIF or print. \
The package also holds pitchlore-cli, the same core on the command line.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, xdg-utils")
include(CPack)
