# The allowed differences of QtDifferences.cmake rewrite only what they name:
# each row a Qt transcript and what it must become.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/QtDifferences.cmake")

function(expect_rewrite qt expected why)
  set(t "${qt}")
  qt_allowed_differences(t)
  if(NOT t STREQUAL expected)
    message(SEND_ERROR "${why}:\n--- Qt transcript ---\n${qt}--- became ---\n${t}--- expected ---\n${expected}")
  endif()
endfunction()

expect_rewrite("event a.KeyDown KeyCode=190 Shift=0\nevent a.KeyUp KeyCode=188 Shift=1\n"
               "event a.KeyDown KeyCode=0 Shift=0\nevent a.KeyUp KeyCode=0 Shift=1\n"
               "a punctuation key's number becomes the headless 0")
expect_rewrite("event a.KeyDown KeyCode=49 Shift=0\nevent a.KeyDown KeyCode=1900 Shift=0\nget a.X = Integer 190 \n"
               "event a.KeyDown KeyCode=49 Shift=0\nevent a.KeyDown KeyCode=1900 Shift=0\nget a.X = Integer 190 \n"
               "a digit key, a longer number and a value that is no key number stay")
expect_rewrite("msgbox style=64 \"x\"\nfocus a\nfocus a\ntype\n" "msgbox style=64 \"x\"\nfocus a\ntype\n"
               "the activation's second focus line after a message box goes")
expect_rewrite("msgbox style=64 \"x\"\nfocus a\nfocus b\n" "msgbox style=64 \"x\"\nfocus a\nfocus b\n"
               "a focus on another control after a message box stays")
expect_rewrite("notify a Text\nfocus a\nfocus a\n" "notify a Text\nfocus a\nfocus a\n"
               "a repeated focus line that does not follow a message box stays")
expect_rewrite("error 6 Overflow: x; give y\nmsgbox style=0 \"a;b\"\nfocus a\nfocus a\n"
               "error 6 Overflow: x; give y\nmsgbox style=0 \"a;b\"\nfocus a\n" "semicolons in lines stay")
expect_rewrite("event a.KeyPress KeyAscii=49\nevent a.KeyUp KeyCode=49 Shift=0\nerror 13 x\n"
               "event a.KeyPress KeyAscii=49\nerror 13 x\n" "the release after a failed press goes")
expect_rewrite("event a.KeyUp KeyCode=49 Shift=0\nfocus b\nfailure 13 x\n"
               "event a.KeyUp KeyCode=49 Shift=0\nfocus b\nfailure 13 x\n"
               "a release that does not stand right before the failure stays")
expect_rewrite("msgbox style=64 \"x\"\nrefused a\nfocus a\nstored y\n" "msgbox style=64 \"x\"\nrefused a\nstored y\n"
               "the activation's focus line after a submit's refusal goes")
expect_rewrite("msgbox style=64 \"x\"\nrefused a\nfocus b\n" "msgbox style=64 \"x\"\nrefused a\nfocus b\n"
               "a focus on another control after a submit's refusal stays")
expect_rewrite("msgbox style=64 \"x\"\nrefused ab\nfocus a\n" "msgbox style=64 \"x\"\nrefused ab\nfocus a\n"
               "a field whose name only begins the refused one's stays")
