# Debian packages made by CPack from the install components (cpack -G DEB in a
# build configured with -DCMAKE_INSTALL_PREFIX=/usr):
#   dev       -> kivinput-dev: headers, libraries, CMake package, kivinput.pc
#   tools     -> kivinput-tools: every program of apps/
#   designer  -> kivinput-designer-plugin: the Qt Designer plugin, for the
#                plugin's install rules (COMPONENT designer, into Qt's
#                plugins/designer folder)
# A package is made for each component that has install rules (files
# installed without a COMPONENT are in none); any other component becomes a
# package named kivinput-<component>.
set(CPACK_PACKAGE_NAME kivinput)
set(CPACK_PACKAGE_VENDOR "KivInput")
# The Maintainer field, also in the changelog and the copyright file; a
# distributor sets its own.
set(KIVINPUT_PACKAGE_CONTACT "KivInput developers <kivinput@example.org>" CACHE STRING
    "Maintainer of the Debian packages: Name <address>")
set(CPACK_PACKAGE_CONTACT "${KIVINPUT_PACKAGE_CONTACT}")
# Programs, shared libraries and the plugin are stripped in the packages.
set(CPACK_STRIP_FILES ON)
# The synopsis of every package (Debian's short description: no article).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-line data-entry field for forms")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")

get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
list(REMOVE_ITEM CPACK_COMPONENTS_ALL Unspecified)

set(CPACK_COMPONENT_DEV_DESCRIPTION "KivInput development files: headers, libraries, CMake and pkg-config files")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME kivinput-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The front ends' components need their toolkit's development files (the Tui
# component's configuration finds ncursesw through pkg-config); the records
# library needs the SQLite and libpq development files.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libicu-dev, nlohmann-json3-dev (>= 3.10), libsqlite3-dev, libpq-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "pkg-config")
if(TARGET kivinput_Qt)
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", qt6-base-dev")
endif()
if(TARGET kivinput_tui)
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", libncurses-dev, pkg-config")
  set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "")
endif()

set(CPACK_COMPONENT_TOOLS_DESCRIPTION "KivInput programs: the scripted host and the form runners")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME kivinput-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)

set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "KivInput's field in Qt Designer")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME kivinput-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)

# Each package has its copyright file and the changelog (gzipped, as a
# native package's changelog.gz) in /usr/share/doc/<package>.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/debian/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.gz RESULT_VARIABLE gzip_rc)
if(gzip_rc)
  message(FATAL_ERROR "gzip could not compress the Debian changelog: ${gzip_rc}")
endif()
foreach(component IN ITEMS dev tools designer)
  if(component IN_LIST CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
  endif()
endforeach()

include(CPack)
