# Writes the API reference as the docs target does (cmake/Docs.cmake, into
# DOCS_DIR) and checks its pages as a reader sees them: the include a class
# page shows is the installed one, the class page has the header's
# description and its members theirs, and the private interface bases of the
# widget appear neither on its page nor in its inheritance diagram.
# Run with the variables cmake/Docs.cmake takes.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DDOCS_DIR=${DOCS_DIR}
                        -DDOXYFILE_IN=${DOXYFILE_IN} "-DHEADER_DIRS=${HEADER_DIRS}" -P ${SOURCE_DIR}/cmake/Docs.cmake
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the API reference was not written: ${rc}")
endif()

# A page's text without its tags, as a browser shows it.
function(page_text file out)
  file(READ "${DOCS_DIR}/html/${file}" html)
  string(REGEX REPLACE "<[^>]*>" "" text "${html}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&#160;" " " text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
# page | text it must show
set(expected
  "classkiv_1_1qt_1_1KivInputWidget.html|#include <kivinput/qt/KivInputWidget.h>"
  "classkiv_1_1qt_1_1KivInputWidget.html|KivInputWidget: the KivInput field as a Qt widget."
  "classkiv_1_1qt_1_1KivInputWidget.html|The entry as a typed value"
  "classkiv_1_1KivInput.html|#include <kivinput/control/KivInput.h>"
  "classkiv_1_1KivInput.html|KivInput: a single-line data-entry field."
  "classkiv_1_1FormRuntime.html|#include <kivinput/platform/container/FormRuntime.h>"
  "classkiv_1_1FormRuntime.html|A headless form: controls in tab order"
  "FormFile_8h.html|A form file: a whole form as UTF-8 JSON.")
foreach(row IN LISTS expected)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 page)
  list(GET row 1 wanted)
  page_text(${page} text)
  string(FIND "${text}" "${wanted}" at)
  if(at LESS 0)
    list(APPEND failures "${page} does not show \"${wanted}\"")
  endif()
endforeach()

# No build-tree include anywhere: every class page shows <kivinput/...>.
file(GLOB class_pages "${DOCS_DIR}/html/class*.html")
foreach(page IN LISTS class_pages)
  file(READ "${page}" html)
  if(html MATCHES "#include &lt;[^k&][^&]*&gt;" AND NOT html MATCHES "#include &lt;<a[^>]*>kivinput/")
    get_filename_component(name "${page}" NAME)
    list(APPEND failures "${name} shows an include that is not the installed one")
  endif()
endforeach()

# The widget's private bases (IEditObserver, IFailureReport, ...).
foreach(file classkiv_1_1qt_1_1KivInputWidget.html classkiv_1_1qt_1_1KivInputWidget__inherit__graph.map)
  file(READ "${DOCS_DIR}/html/${file}" html)
  foreach(base IEditObserver ISiteField IControlEvents IFailureReport)
    if(html MATCHES "${base}")
      list(APPEND failures "${file} shows the private base ${base}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
