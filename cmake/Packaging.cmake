# Installing and packaging (scripts/package.sh runs cpack on the build folder).
#
# The distribution folder goes to lib/kovra as it is: the executable, the rar module, Kovra's
# own files from dist/ and the setup marker. Started through the `kovra` command or the menu
# entry, Kovra runs setup from that folder into a game folder, as from any distribution folder.
# Around it: the command (a link to the executable, which finds its folder through
# /proc/self/exe), the menu entry, icons, AppStream metainfo and the man page.
#
# `cpack` makes two packages:
# - DEB: everything under /usr; the dependencies are computed by dpkg-shlibdeps.
# - TGZ: the distribution folder alone (component "distribution"), for other distributions.

set(KOVRA_LIB_DESTINATION lib/kovra)
set(KOVRA_APP_ID org.kovra.Kovra)
set(desktop_files ${CMAKE_SOURCE_DIR}/dist/desktop)

install(TARGETS kovra RUNTIME DESTINATION ${KOVRA_LIB_DESTINATION} COMPONENT distribution)
install(TARGETS unrar LIBRARY DESTINATION ${KOVRA_LIB_DESTINATION} COMPONENT distribution)
# dist/ itself is the source of Kovra's own files, so that a distribution folder in the build
# tree that has been run (and so lost its setup marker) never leaks into a package.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/ DESTINATION ${KOVRA_LIB_DESTINATION}
        COMPONENT distribution
        PATTERN CMakeLists.txt EXCLUDE
        PATTERN desktop EXCLUDE)
install(DIRECTORY DESTINATION "${KOVRA_LIB_DESTINATION}/SAVES/Default savegameset"
        COMPONENT distribution)

file(CREATE_LINK ../${KOVRA_LIB_DESTINATION}/kovra ${CMAKE_BINARY_DIR}/kovra-command SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/kovra-command DESTINATION bin RENAME kovra COMPONENT desktop)
install(FILES ${desktop_files}/${KOVRA_APP_ID}.desktop DESTINATION share/applications
        COMPONENT desktop)
install(FILES ${desktop_files}/${KOVRA_APP_ID}.metainfo.xml DESTINATION share/metainfo
        COMPONENT desktop)
# The icons were drawn once with ImageMagick and are kept as they are:
#   convert -size 256x256 xc:none -fill '#17242b' -draw 'roundrectangle 8,8 247,247 40,40'
#     -fill none -stroke '#3fd0c9' -strokewidth 14 -draw 'circle 128,128 128,36' -stroke none
#     -fill '#e8f4f3' -draw 'polygon 92,70 118,70 118,186 92,186'
#     -draw 'polygon 118,128 160,70 190,70 142,128 190,186 160,186'
#     -fill '#3fd0c9' -draw 'circle 128,128 128,120' kovra-256.png
# and resized with `convert kovra-256.png -strip -resize NxN kovra-N.png`.
foreach(size 16 32 48 64 128 256)
  install(FILES ${desktop_files}/icons/kovra-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${KOVRA_APP_ID}.png
          COMPONENT desktop)
endforeach()
# Debian keeps man pages compressed.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/kovra.1.gz
  COMMAND gzip -9 -n -c ${desktop_files}/kovra.1 > ${CMAKE_BINARY_DIR}/kovra.1.gz
  DEPENDS ${desktop_files}/kovra.1)
add_custom_target(kovra_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/kovra.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/kovra.1.gz DESTINATION share/man/man1 COMPONENT desktop)

set(CPACK_PACKAGE_NAME kovra)
set(CPACK_PACKAGE_VENDOR "Kovra developers")
set(CPACK_PACKAGE_CONTACT "Kovra developers <kovra@kovra.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mod manager for System Shock 2")
set(CPACK_PACKAGE_DESCRIPTION
    "Kovra keeps System Shock 2 mods unpacked in folders of their own, puts a mod into the "
    "game by copying its files in (backing up each game file it replaces) and takes it out "
    "again without a trace. It warns about mods that place the same file, imports mods from "
    "zip and rar archives and swaps named sets of savegames. The game runs under Wine or "
    "Proton. Kovra installs itself into the game's KOVRA folder on its first start.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kovra.org")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kovra)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the .ss2mod binding and the opening of pages and folders use, when they are there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")

# The TGZ: the distribution folder alone, staged by an install of its component and packed
# from there, so that the archive's folder is the distribution folder itself.
set(KOVRA_CPACK_OPTIONS ${CMAKE_BINARY_DIR}/KovraCPackOptions.cmake)
set(stage ${CMAKE_BINARY_DIR}/distribution-stage)
file(WRITE ${KOVRA_CPACK_OPTIONS} "
if(CPACK_GENERATOR STREQUAL \"TGZ\")
  set(CPACK_INSTALL_CMAKE_PROJECTS \"\")
  set(CPACK_INSTALL_COMMANDS
      \"${CMAKE_COMMAND} -E rm -rf ${stage}\"
      \"${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component distribution --prefix ${stage} --strip\")
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_INSTALLED_DIRECTORIES \"${stage}/${KOVRA_LIB_DESTINATION};.\")
  set(CPACK_PACKAGE_FILE_NAME kovra-\${CPACK_PACKAGE_VERSION}-linux-x86_64)
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${KOVRA_CPACK_OPTIONS})
include(CPack)
