# One QTest program for each tests/qt/*Test.cpp, run by CTest on Qt's
# offscreen platform (no display needed).
file(GLOB kivinput_qt_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*Test.cpp")
# The accessibility test turns Qt's accessibility on as a screen reader would,
# and the X key delivery test queues window-system key events, both through
# Qt's platform interface (the package qt6-base-private-dev).
set(kivinput_qt_private_tests AccessibilityTest XKeyDeliveryTest)
set(kivinput_qt_private FALSE)
if(TARGET Qt6::GuiPrivate)
  get_target_property(kivinput_qt_private_dirs Qt6::GuiPrivate INTERFACE_INCLUDE_DIRECTORIES)
  list(GET kivinput_qt_private_dirs 0 kivinput_qt_private_first)
  if(EXISTS "${kivinput_qt_private_first}")
    set(kivinput_qt_private TRUE)
  endif()
endif()
# The data binding test maps fields onto a table of Qt's SQLite driver
# (QtSql is in qt6-base-dev, the driver in libqt6sql6-sqlite).
find_package(Qt6 QUIET COMPONENTS Sql)
foreach(source IN LISTS kivinput_qt_test_sources)
  get_filename_component(name "${source}" NAME_WE)
  if(name IN_LIST kivinput_qt_private_tests AND NOT kivinput_qt_private)
    message(STATUS "Qt's private headers are not installed: no ${name}")
    continue()
  endif()
  if(name STREQUAL "DataMapperTest" AND NOT TARGET Qt6::Sql)
    message(STATUS "QtSql is not installed: no ${name}")
    continue()
  endif()
  add_executable(qt_${name} "${source}" "${CMAKE_CURRENT_LIST_DIR}/QtFixture.h")
  set_target_properties(qt_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(qt_${name} PRIVATE KivInput::Qt Qt6::Test kivinput_options)
  target_include_directories(qt_${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  if(name IN_LIST kivinput_qt_private_tests)
    target_link_libraries(qt_${name} PRIVATE Qt6::GuiPrivate)
  endif()
  if(name STREQUAL "DataMapperTest")
    target_link_libraries(qt_${name} PRIVATE Qt6::Sql)
  endif()
  add_test(NAME qt.${name} COMMAND qt_${name})
  set_tests_properties(qt.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# The field read by a real AT-SPI client (pyatspi) under Xvfb and a D-Bus
# session; skipped where those packages are missing.
add_executable(qt_atspi_form "${CMAKE_CURRENT_LIST_DIR}/atspi/AtSpiForm.cpp")
target_link_libraries(qt_atspi_form PRIVATE KivInput::Qt kivinput_options)
add_test(NAME qt.atspi COMMAND "${CMAKE_CURRENT_LIST_DIR}/atspi/run.sh" $<TARGET_FILE:qt_atspi_form>)
set_tests_properties(qt.atspi PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
if(KIVINPUT_SANITIZE)
  # libxkbcommon-x11, loaded by Qt's X platform, hands strndup an unterminated
  # buffer with its length, which strict string checks take for an overflow.
  set_property(TEST qt.atspi APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=0")
endif()
