# The allowed differences of TuiDifferences.cmake rewrite only what they
# name: each row a terminal transcript and what it must become.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/TuiDifferences.cmake")

function(expect_rewrite tui expected why)
  set(t "${tui}")
  tui_allowed_differences(t)
  if(NOT t STREQUAL expected)
    message(SEND_ERROR "${why}:\n--- terminal transcript ---\n${tui}--- became ---\n${t}--- expected ---\n${expected}")
  endif()
endfunction()

expect_rewrite("event a.KeyDown KeyCode=65 Shift=1\nevent a.KeyUp KeyCode=90 Shift=1\n"
               "event a.KeyDown KeyCode=65 Shift=0\nevent a.KeyUp KeyCode=90 Shift=0\n"
               "the Shift of a typed capital A and Z goes (65 and 90 are the ends of the letters)")
expect_rewrite("event a.KeyDown KeyCode=64 Shift=1\nevent a.KeyDown KeyCode=91 Shift=1\nevent a.KeyDown KeyCode=37 Shift=1\n"
               "event a.KeyDown KeyCode=64 Shift=1\nevent a.KeyDown KeyCode=91 Shift=1\nevent a.KeyDown KeyCode=37 Shift=1\n"
               "the numbers just outside the letters and Shift+Left keep their Shift")
expect_rewrite("event a.KeyDown KeyCode=65 Shift=3\nevent a.KeyPress KeyAscii=65\nget a.Shift = Integer 1\n"
               "event a.KeyDown KeyCode=65 Shift=3\nevent a.KeyPress KeyAscii=65\nget a.Shift = Integer 1\n"
               "Ctrl+Shift with a letter, a key press and other lines stay")
