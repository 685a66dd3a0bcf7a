include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS ${KIVINPUT_LIBRARIES} kivinput EXPORT KivInputTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(dir control platform values input validation persistence designer binding headless messages)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kivinput
          FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT KivInputTargets NAMESPACE KivInput:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KivInput)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KivInputConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KivInputConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KivInput)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KivInputConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KivInputConfig.cmake ${PROJECT_BINARY_DIR}/KivInputConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KivInput)
