# One QTest program for each tests/qt/*Test.cpp, run by CTest on Qt's
# offscreen platform (no display needed).
file(GLOB kivinput_qt_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*Test.cpp")
foreach(source IN LISTS kivinput_qt_test_sources)
  get_filename_component(name "${source}" NAME_WE)
  add_executable(qt_${name} "${source}" "${CMAKE_CURRENT_LIST_DIR}/QtFixture.h")
  set_target_properties(qt_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(qt_${name} PRIVATE KivInput::Qt Qt6::Test kivinput_options)
  target_include_directories(qt_${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  if(name STREQUAL "AccessibilityTest")
    # Turning Qt's accessibility on without a screen reader needs its
    # platform interface.
    target_link_libraries(qt_${name} PRIVATE Qt6::GuiPrivate)
  endif()
  add_test(NAME qt.${name} COMMAND qt_${name})
  set_tests_properties(qt.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
