# The only ways a script's transcript on the Qt front end (kivinput-host
# --front qt) may differ from the headless form's, each with its reason.
# RunScript.cmake applies qt_allowed_differences to the Qt transcript before
# comparing it with the same expected file; every other line must be equal.
# Below them, the examples that do not run on Qt yet, with the reason; their
# Qt tests are registered disabled (ctest lists them as not run).

function(qt_allowed_differences var)
  set(t "${${var}}")

  # A real keyboard reports the number of a US keyboard's key for the
  # punctuation it types ("," 188, "-" 189, "." 190, "/" 191, ...). The
  # headless form types a character without a key and reports 0.
  string(REGEX REPLACE "(event [^ \n]+\\.Key(Down|Up) KeyCode=)(186|187|188|189|190|191|192|219|220|221|222) "
                       "\\10 " t "${t}")

  # A real key's release always comes, also when a handler's failure ended
  # its press; on the headless form the failure ends the key before its
  # KeyUp. So a KeyUp line right before the failure's line ("error" from a
  # host's call, "failure" from a toolkit's event) is dropped.
  string(REGEX REPLACE "event [^ \n]+\\.KeyUp [^\n]*\n((error|failure) [^\n]*\n)" "\\1" t "${t}")

  # A message box deactivates the window and, once closed, the window is
  # activated again: the field hears that activation as a GotFocus of its
  # own unless the window system reports it while the refusal is still
  # giving the focus back, which depends on timing. So a "focus NAME" line
  # that repeats the one right after a message box is dropped.
  string(REPLACE ";" "<semicolon>" t "${t}")
  string(REPLACE "\n" ";" lines "${t}")
  set(out "")
  set(before "")
  set(last "")
  #
  # The same activation after the message box of a submit's refusal comes
  # when the host lets the event loop run after the submit, so after the
  # "refused NAME" line, and repeats the field's focus: also dropped.
  foreach(line IN LISTS lines)
    if(line MATCHES "^focus " AND line STREQUAL last AND before MATCHES "^msgbox ")
      continue()
    endif()
    if(before MATCHES "^msgbox " AND line MATCHES "^focus (.+)$")
      if(last STREQUAL "refused ${CMAKE_MATCH_1}")
        continue()
      endif()
    endif()
    list(APPEND out "${line}")
    set(before "${last}")
    set(last "${line}")
  endforeach()
  string(REPLACE ";" "\n" t "${out}")
  string(REPLACE "<semicolon>" ";" t "${t}")
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

# Examples that do not run on Qt yet, as pairs of NAME and the reason (none
# now; an example added here is registered disabled, not skipped).
set(KIVINPUT_QT_NOT_YET)
