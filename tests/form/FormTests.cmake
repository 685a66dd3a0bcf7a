# kivinput-form's QTest program, on Qt's offscreen platform.
add_executable(form_FormRunnerTest "${CMAKE_CURRENT_LIST_DIR}/FormRunnerTest.cpp")
set_target_properties(form_FormRunnerTest PROPERTIES AUTOMOC ON)
target_link_libraries(form_FormRunnerTest PRIVATE kivinput_formrunner Qt6::Test kivinput_options)
target_include_directories(form_FormRunnerTest PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_definitions(form_FormRunnerTest PRIVATE
  KIVINPUT_EXAMPLES_DIR="${KIVINPUT_EXAMPLES_DIR}" KIVINPUT_TEST_DATA_DIR="${KIVINPUT_TEST_DATA_DIR}")
add_test(NAME qt.FormRunnerTest COMMAND form_FormRunnerTest)
set_tests_properties(qt.FormRunnerTest PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
