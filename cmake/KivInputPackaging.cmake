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
set(CPACK_PACKAGE_CONTACT "KivInput developers <kivinput@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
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
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libicu-dev, nlohmann-json3-dev (>= 3.10), libsqlite3-dev, libpq-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev, libncurses-dev, pkg-config")

set(CPACK_COMPONENT_TOOLS_DESCRIPTION "KivInput programs: the scripted host and the form runners")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME kivinput-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)

set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "KivInput's field in Qt Designer")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME kivinput-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)

include(CPack)
