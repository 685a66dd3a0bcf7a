# The docs target (cmake/KivInputDocs.cmake), run at build time with
# -DSOURCE_DIR=... -DDOCS_DIR=<build>/docs -DDOXYFILE_IN=... -DHEADER_DIRS=...:
# the headers are staged under DOCS_DIR/headers/include/kivinput as they are
# installed (cmake/InstallHeaders.cmake), and Doxygen reads them there with
# the settings of DOXYFILE_IN, writing DOCS_DIR/html; the diagrams are on
# when dot is found.
find_program(KIVINPUT_DOXYGEN doxygen)
if(NOT KIVINPUT_DOXYGEN)
  message(FATAL_ERROR "The docs target needs Doxygen, which is not installed: install doxygen and graphviz "
                      "(Debian: apt-get install doxygen graphviz, as scripts/deps.sh does), then build the "
                      "target again.")
endif()
find_program(KIVINPUT_DOT dot)

file(REMOVE_RECURSE "${DOCS_DIR}/headers")
set(KIVINPUT_HEADER_SOURCE "${SOURCE_DIR}")
set(KIVINPUT_HEADER_DIRS "")
foreach(dir IN LISTS HEADER_DIRS)
  if(IS_DIRECTORY "${SOURCE_DIR}/${dir}")
    list(APPEND KIVINPUT_HEADER_DIRS ${dir})
  endif()
endforeach()
set(KIVINPUT_HEADER_EXCLUDE "^qt/(designer/plugin|screenshots)/")
set(KIVINPUT_HEADER_DESTINATION include/kivinput)
set(KIVINPUT_HEADER_STAGE "${DOCS_DIR}/staged-headers")
set(CMAKE_INSTALL_PREFIX "${DOCS_DIR}/headers")
set(KIVINPUT_HEADER_QUIET ON)
include("${SOURCE_DIR}/cmake/InstallHeaders.cmake")

file(READ "${DOXYFILE_IN}" doxyfile)
set(headers "${DOCS_DIR}/headers/include")
string(APPEND doxyfile "OUTPUT_DIRECTORY = \"${DOCS_DIR}\"\n"
       "INPUT = \"${SOURCE_DIR}/docs/rules.md\" \"${headers}/kivinput\"\n"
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
