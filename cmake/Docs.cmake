# The docs target (cmake/KivInputDocs.cmake), run at build time with
# -DSOURCE_DIR=... -DDOCS_DIR=<build>/docs -DDOXYFILE_IN=... -DHEADER_DIRS=...:
# Doxygen reads the public headers of the HEADER_DIRS folders where they
# stand, include/kivinput/<folder>/ (as they are installed), with the
# settings of DOXYFILE_IN, writing DOCS_DIR/html; the diagrams are on when
# dot is found.
find_program(KIVINPUT_DOXYGEN doxygen)
if(NOT KIVINPUT_DOXYGEN)
  message(FATAL_ERROR "The docs target needs Doxygen, which is not installed: install doxygen and graphviz "
                      "(Debian: apt-get install doxygen graphviz, as scripts/deps.sh does), then build the "
                      "target again.")
endif()
find_program(KIVINPUT_DOT dot)

# The public headers as they are installed: include/kivinput/<folder>/.
set(headers "${SOURCE_DIR}/include")
set(inputs "")
foreach(dir IN LISTS HEADER_DIRS)
  if(IS_DIRECTORY "${headers}/kivinput/${dir}")
    string(APPEND inputs " \"${headers}/kivinput/${dir}\"")
  endif()
endforeach()

file(READ "${DOXYFILE_IN}" doxyfile)
string(APPEND doxyfile "OUTPUT_DIRECTORY = \"${DOCS_DIR}\"\n"
       "INPUT = \"${SOURCE_DIR}/docs/rules.md\"${inputs}\n"
       "STRIP_FROM_PATH = \"${headers}\"\nSTRIP_FROM_INC_PATH = \"${headers}\"\n")
if(KIVINPUT_DOT)
  string(APPEND doxyfile "HAVE_DOT = YES\nDOT_PATH = \"${KIVINPUT_DOT}\"\n")
else()
  message(STATUS "Graphviz's dot not found: the API reference has no diagrams")
  string(APPEND doxyfile "HAVE_DOT = NO\n")
endif()
file(WRITE "${DOCS_DIR}/Doxyfile" "${doxyfile}")
execute_process(COMMAND "${KIVINPUT_DOXYGEN}" "${DOCS_DIR}/Doxyfile" WORKING_DIRECTORY "${DOCS_DIR}" RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "Doxygen failed: ${rc}")
endif()
