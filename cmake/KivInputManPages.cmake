# kivinput_man_page(TARGET DESCRIPTION): the manual page of an installed
# program (section 1), generated at build time from its --help by help2man
# (cmake/ManPage.cmake) and installed with it in the "tools" component. The
# pages are left out, with a note, when help2man is not installed (Debian:
# help2man, in scripts/deps.sh).
find_program(KIVINPUT_HELP2MAN help2man)
if(NOT KIVINPUT_HELP2MAN)
  message(STATUS "help2man not found: the programs' manual pages are not made")
endif()
function(kivinput_man_page target description)
  if(NOT KIVINPUT_HELP2MAN)
    return()
  endif()
  set(page "${PROJECT_BINARY_DIR}/man/${target}.1.gz")
  add_custom_command(OUTPUT "${page}"
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${KIVINPUT_HELP2MAN} -DPROGRAM=$<TARGET_FILE:${target}>
            "-DNAME=${description}" -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Manual page of ${target}" VERBATIM)
  add_custom_target(${target}-man ALL DEPENDS "${page}")
  install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
endfunction()
