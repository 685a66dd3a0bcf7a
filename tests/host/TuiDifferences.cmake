# The only ways a script's transcript on the terminal front end
# (kivinput-host --front tui) may differ from the headless form's, each with
# its reason. RunScript.cmake applies tui_allowed_differences to the terminal
# transcript before comparing it with the same expected file; every other
# line must be equal. Below them, the examples that do not run on the
# terminal yet, with the reason; their tests are registered disabled.

function(tui_allowed_differences var)
  set(t "${${var}}")

  # A terminal sends an upper-case letter as the character alone, and its
  # decoder gives it the letter's key with Shift (a terminal cannot tell Caps
  # Lock from Shift); the headless form types it without Shift, as with Caps
  # Lock. So the key lines of a letter key read Shift=0 there.
  string(REGEX REPLACE "(event [^ \n]+\\.Key(Down|Up) KeyCode=(6[5-9]|[78][0-9]|90) Shift=)1\n" "\\10\n" t "${t}")

  set(${var} "${t}" PARENT_SCOPE)
endfunction()

# Examples that do not run on the terminal front end yet, as pairs of NAME
# and the reason (none now; an example added here is registered disabled).
set(KIVINPUT_TUI_NOT_YET)
