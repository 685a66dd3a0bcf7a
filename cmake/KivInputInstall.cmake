include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Every file goes to the "dev" component (the development package); the
# programs of apps/ go to "tools" (apps/CMakeLists.txt).
install(TARGETS ${KIVINPUT_LIBRARIES} kivinput kivinput_component_Core kivinput_component_Headless
        EXPORT KivInputTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
set(installed_libraries ${KIVINPUT_LIBRARIES})
install(EXPORT KivInputTargets NAMESPACE KivInput:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KivInput
        COMPONENT dev)
# The front ends' libraries, when built: each an export set of its own, read
# by the package's configuration only when its component is asked for. QtUi
# (the field of .ui forms) has its headers in qtui/.
foreach(front_end Qt QtUi tui)
  if(TARGET kivinput_${front_end})
    get_target_property(export_name kivinput_${front_end} EXPORT_NAME)
    install(TARGETS kivinput_${front_end} EXPORT KivInput${export_name}Targets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
    install(EXPORT KivInput${export_name}Targets NAMESPACE KivInput::
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KivInput COMPONENT dev)
    list(APPEND installed_libraries kivinput_${front_end})
  endif()
endforeach()
# The public headers of every installed library, as they are in the source
# tree: include/kivinput/<folder>/ goes to <includedir>/kivinput/<folder>/.
# The private ones (beside the sources) are not installed; the
# installed_headers test holds that no installed header needs one.
foreach(lib IN LISTS installed_libraries)
  string(REGEX REPLACE "^kivinput_" "" name ${lib})
  get_property(dirs GLOBAL PROPERTY KIVINPUT_LAYER_DIRS_${name})
  foreach(dir IN LISTS dirs)
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/include/kivinput/${dir}/*.h")
    if(headers)
      install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kivinput/${dir} COMPONENT dev)
    endif()
  endforeach()
endforeach()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KivInputConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KivInputConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KivInput)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KivInputConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KivInputConfig.cmake ${PROJECT_BINARY_DIR}/KivInputConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KivInput COMPONENT dev)

# kivinput.pc for builds without CMake: the umbrella's libraries, each before
# the ones it uses (the reverse of their declaration order).
set(KIVINPUT_PC_LIBS "")
foreach(lib IN LISTS KIVINPUT_LIBRARIES)
  get_target_property(type ${lib} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set(KIVINPUT_PC_LIBS "-l${lib} ${KIVINPUT_PC_LIBS}")
  endif()
endforeach()
string(STRIP "${KIVINPUT_PC_LIBS}" KIVINPUT_PC_LIBS)
set(KIVINPUT_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
file(RELATIVE_PATH KIVINPUT_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" KIVINPUT_PC_TO_PREFIX "${KIVINPUT_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/kivinput.pc.in ${PROJECT_BINARY_DIR}/kivinput.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kivinput.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The Debian packages: at the end of the top CMakeLists.txt, once every
# install rule (and so every component) is known.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL include ${PROJECT_SOURCE_DIR}/cmake/KivInputPackaging.cmake)
