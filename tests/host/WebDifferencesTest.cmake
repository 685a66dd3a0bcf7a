# The allowed differences of WebDifferences.cmake rewrite nothing that a
# headless transcript holds: every example's expected transcript, and lines
# near the ones the other fronts rewrite, come through unchanged.
#   cmake -DEXAMPLES_DIR=... -P WebDifferencesTest.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/WebDifferences.cmake")

function(expect_unchanged text why)
  set(t "${text}")
  web_allowed_differences(t)
  if(NOT t STREQUAL text)
    message(SEND_ERROR "${why}:\n--- transcript ---\n${text}--- became ---\n${t}")
  endif()
endfunction()

file(GLOB expected_files "${EXAMPLES_DIR}/*.expected")
if(NOT expected_files)
  message(FATAL_ERROR "no expected transcripts in ${EXAMPLES_DIR}")
endif()
foreach(file IN LISTS expected_files)
  file(READ "${file}" text)
  expect_unchanged("${text}" "${file} is rewritten")
endforeach()
expect_unchanged("event a.KeyDown KeyCode=67 Shift=2\nevent a.KeyPress KeyAscii=3\nevent a.KeyUp KeyCode=67 Shift=2\n"
                 "Ctrl+C stays a key with its control code")
expect_unchanged("event a.KeyDown KeyCode=65 Shift=1\nmsgbox style=64 \"x\"\nfocus a\n"
                 "a Shift+A, a message box and the focus coming back stay")
