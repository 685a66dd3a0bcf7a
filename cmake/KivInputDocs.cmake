# The API reference: `cmake --build <dir> --target docs` writes it with
# Doxygen into <dir>/docs/html, from the public headers as they are installed
# (the pages show #include <kivinput/...>) and the page on the field's rules
# (docs/rules.md). The target is always there: Doxygen (and Graphviz's dot,
# for the diagrams) are looked for when it runs, so installing them needs no
# new configuration, and without Doxygen it fails saying what to install
# (cmake/Docs.cmake). The Doxygen settings are cmake/Doxyfile.in.
set(KIVINPUT_DOCS_HEADER_DIRS control platform values persistence designer binding headless messages qt qtui tui)
set(KIVINPUT_DOXYFILE_IN ${PROJECT_BINARY_DIR}/Doxyfile.in)
configure_file(${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in ${KIVINPUT_DOXYFILE_IN} @ONLY)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DDOCS_DIR=${PROJECT_BINARY_DIR}/docs
          -DDOXYFILE_IN=${KIVINPUT_DOXYFILE_IN} "-DHEADER_DIRS=${KIVINPUT_DOCS_HEADER_DIRS}"
          -P ${PROJECT_SOURCE_DIR}/cmake/Docs.cmake
  COMMENT "API reference into ${PROJECT_BINARY_DIR}/docs/html"
  VERBATIM)
