# The only ways a script's transcript on the web front end (kivinput-host
# --front web, <kiv-input> fields in headless Chromium) may differ from the
# headless form's, each with its reason. RunScript.cmake applies
# web_allowed_differences to the web transcript before comparing it with the
# same expected file; every other line must be equal. Below them, the
# examples that do not run in the browser, with the reason; their tests are
# registered disabled.
#
# None now: the page runs the host's own commands, and the keys the browser
# would keep for itself (Ctrl+C, Ctrl+V, Ctrl+X) reach the field as the keys
# the script names. A difference added here needs its reason and a row in
# WebDifferencesTest.cmake.

function(web_allowed_differences var)
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()

# Examples that do not run on the web front end, as pairs of NAME and the reason.
set(KIVINPUT_WEB_NOT_YET
    records "the records library (SQLite and PostgreSQL clients) has no browser build: db, record and delete say so"
    records-save "it opens a store (db), which the web front end has not: the records library has no browser build")
