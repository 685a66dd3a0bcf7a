# kivinput-form's QTest program, on Qt's offscreen platform.
add_executable(form_FormRunnerTest "${CMAKE_CURRENT_LIST_DIR}/FormRunnerTest.cpp")
set_target_properties(form_FormRunnerTest PROPERTIES AUTOMOC ON)
target_link_libraries(form_FormRunnerTest PRIVATE kivinput_formrunner Qt6::Test kivinput_options)
target_include_directories(form_FormRunnerTest PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_definitions(form_FormRunnerTest PRIVATE
  KIVINPUT_EXAMPLES_DIR="${KIVINPUT_EXAMPLES_DIR}" KIVINPUT_TEST_DATA_DIR="${KIVINPUT_TEST_DATA_DIR}")
add_test(NAME qt.FormRunnerTest COMMAND form_FormRunnerTest)
set_tests_properties(qt.FormRunnerTest PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# The program itself: its usage, and a wrong line refused before Qt starts
# (no display needed for either).
add_test(NAME form.help COMMAND kivinput-form --help)
set_tests_properties(form.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: kivinput-form \\[--locale NAME\\]")
add_test(NAME form.refuses-a-wrong-line COMMAND kivinput-form --today 1998-13-01 a.json)
set_tests_properties(form.refuses-a-wrong-line PROPERTIES
  PASS_REGULAR_EXPRESSION "kivinput-form: not a date \\(YYYY-MM-DD\\): 1998-13-01\nusage:")

# The runner keeping a form's records in a SQLite file (--db).
add_executable(form_FormRecordsTest "${CMAKE_CURRENT_LIST_DIR}/FormRecordsTest.cpp")
set_target_properties(form_FormRecordsTest PROPERTIES AUTOMOC ON)
target_link_libraries(form_FormRecordsTest PRIVATE kivinput_formrunner KivInput::records Qt6::Test kivinput_options)
target_include_directories(form_FormRecordsTest PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_definitions(form_FormRecordsTest PRIVATE KIVINPUT_EXAMPLES_DIR="${KIVINPUT_EXAMPLES_DIR}")
add_test(NAME qt.FormRecordsTest COMMAND form_FormRecordsTest)
set_tests_properties(qt.FormRecordsTest PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
