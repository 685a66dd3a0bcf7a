# The API reference: `cmake --build <dir> --target docs` writes it with
# Doxygen into <dir>/docs/html, from the public headers (the installed
# folders) and the page on the field's rules (docs/rules.md). The headers'
# comments are plain // comments: a filter (cmake/DoxygenFilter.sed) turns
# them into Doxygen's /// and ///< so that each declaration shows the comment
# written for it.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "Doxygen not found: no docs target")
  return()
endif()
set(DOXYGEN_PROJECT_NAME KivInput)
set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
set(DOXYGEN_PROJECT_BRIEF "${PROJECT_DESCRIPTION}")
set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/rules.md)
set(DOXYGEN_FILE_PATTERNS *.h)
set(DOXYGEN_RECURSIVE YES)
set(DOXYGEN_EXTRACT_ALL YES)
set(DOXYGEN_WARN_IF_UNDOCUMENTED NO)
set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR})
set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR})
set(DOXYGEN_FULL_PATH_NAMES YES)
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_QUIET YES)
set(DOXYGEN_INPUT_FILTER "sed -f ${PROJECT_SOURCE_DIR}/cmake/DoxygenFilter.sed")
set(docs_inputs ${PROJECT_SOURCE_DIR}/docs/rules.md)
foreach(dir control platform values input validation persistence designer binding headless messages qt tui)
  list(APPEND docs_inputs ${PROJECT_SOURCE_DIR}/${dir})
endforeach()
set(DOXYGEN_EXCLUDE_PATTERNS */screenshots/*)
doxygen_add_docs(docs ${docs_inputs} COMMENT "API reference into ${PROJECT_BINARY_DIR}/docs/html")
