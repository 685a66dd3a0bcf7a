# The field of .ui forms (qtui/) and, when it is built, the Qt
# Designer plugin with QUiLoader and a program whose form uic compiles.
# PropertyTableTest holds the widget's and the field's properties against
# the control's property table.
foreach(name IN ITEMS UiFieldTest PropertyTableTest)
  add_executable(qt_${name} "${CMAKE_CURRENT_LIST_DIR}/${name}.cpp")
  set_target_properties(qt_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(qt_${name} PRIVATE KivInput::QtUi Qt6::Test kivinput_options)
  target_include_directories(qt_${name} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
  add_test(NAME qt.${name} COMMAND qt_${name})
  set_tests_properties(qt.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

if(TARGET kivinput_designer_plugin AND TARGET Qt6::UiTools)
  # Links none of KivInput: the fields come from the plugin only, as in
  # Designer (a second copy of the libraries would be a second class).
  add_executable(qt_PluginTest "${CMAKE_CURRENT_LIST_DIR}/PluginTest.cpp")
  set_target_properties(qt_PluginTest PROPERTIES AUTOMOC ON)
  target_link_libraries(qt_PluginTest PRIVATE Qt6::UiTools Qt6::Widgets Qt6::Test kivinput_options)
  target_compile_definitions(qt_PluginTest PRIVATE
    KIVINPUT_PLUGIN_FILE="$<TARGET_FILE:kivinput_designer_plugin>"
    KIVINPUT_PLUGIN_DIR="${PROJECT_BINARY_DIR}/plugins"
    KIVINPUT_DESIGNER_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
  add_dependencies(qt_PluginTest kivinput_designer_plugin)
  add_test(NAME qt.PluginTest COMMAND qt_PluginTest)
  set_tests_properties(qt.PluginTest PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# examples/qt-ui: a form compiled by uic (AUTOUIC) whose field has settings;
# run offscreen, it checks typed entries as the settings say.
add_executable(kivinput-qt-ui "${PROJECT_SOURCE_DIR}/examples/qt-ui/main.cpp"
                              "${PROJECT_SOURCE_DIR}/examples/qt-ui/EntryForm.ui")
set_target_properties(kivinput-qt-ui PROPERTIES AUTOUIC ON AUTOMOC ON)
target_link_libraries(kivinput-qt-ui PRIVATE KivInput::QtUi kivinput_options)
add_test(NAME qt.example-ui COMMAND kivinput-qt-ui 42 17 100 "" 18 99)
set_tests_properties(qt.example-ui PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  PASS_REGULAR_EXPRESSION "\"42\": acceptable, value 42\n\"17\": refused\n\"100\": refused\n\"\": refused\n\"18\": acceptable, value 18\n\"99\": acceptable, value 99\n")

# The task menu inside a Designer form editor: Qt's DesignerComponents
# library (its CMake target wants private headers Debian leaves out, so the
# library is linked by its file; QDesignerComponents is a public header).
find_library(KIVINPUT_QT_DESIGNER_COMPONENTS NAMES Qt6DesignerComponents)
if(TARGET kivinput_designer_plugin AND KIVINPUT_QT_DESIGNER_COMPONENTS)
  add_executable(qt_TaskMenuTest "${CMAKE_CURRENT_LIST_DIR}/TaskMenuTest.cpp")
  set_target_properties(qt_TaskMenuTest PROPERTIES AUTOMOC ON)
  target_link_libraries(qt_TaskMenuTest PRIVATE "${KIVINPUT_QT_DESIGNER_COMPONENTS}" Qt6::Designer Qt6::Test
                        kivinput_options)
  target_compile_definitions(qt_TaskMenuTest PRIVATE
    KIVINPUT_EXAMPLE_UI="${PROJECT_SOURCE_DIR}/examples/qt-ui/EntryForm.ui")
  add_dependencies(qt_TaskMenuTest kivinput_designer_plugin)
  add_test(NAME qt.TaskMenuTest COMMAND qt_TaskMenuTest)
  set_tests_properties(qt.TaskMenuTest PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_PLUGIN_PATH=${PROJECT_BINARY_DIR}/plugins")
endif()
