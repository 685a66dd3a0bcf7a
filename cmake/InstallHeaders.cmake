# Installs the headers (*.h) of the folders KIVINPUT_HEADER_DIRS of
# KIVINPUT_HEADER_SOURCE under KIVINPUT_HEADER_DESTINATION (include/kivinput),
# with the project's own includes rewritten to that prefix: "include/kivinput/values/Enums.h"
# becomes "kivinput/values/Enums.h". A client then includes
# <kivinput/control/KivInput.h>, and no top-level folder of ours can clash with
# one of its own. Headers whose path matches KIVINPUT_HEADER_EXCLUDE (the
# Designer plugin's, the screenshot program's) are not installed. Run at
# install time (install(CODE)), through a copy in KIVINPUT_HEADER_STAGE.
string(JOIN "|" folders ${KIVINPUT_HEADER_DIRS})
file(REMOVE_RECURSE "${KIVINPUT_HEADER_STAGE}")
set(staged "")
foreach(dir IN LISTS KIVINPUT_HEADER_DIRS)
  file(GLOB_RECURSE headers RELATIVE "${KIVINPUT_HEADER_SOURCE}" "${KIVINPUT_HEADER_SOURCE}/${dir}/*.h")
  foreach(header IN LISTS headers)
    if(KIVINPUT_HEADER_EXCLUDE AND header MATCHES "${KIVINPUT_HEADER_EXCLUDE}")
      continue()
    endif()
    file(READ "${KIVINPUT_HEADER_SOURCE}/${header}" text)
    string(REGEX REPLACE "(#[ \t]*include[ \t]*\")((${folders})/)" "\\1kivinput/\\2" text "${text}")
    file(WRITE "${KIVINPUT_HEADER_STAGE}/${header}" "${text}")
  endforeach()
  list(APPEND staged "${KIVINPUT_HEADER_STAGE}/${dir}")
endforeach()
# KIVINPUT_HEADER_QUIET: no line for each file (the docs target's copy).
set(message "")
if(KIVINPUT_HEADER_QUIET)
  set(message MESSAGE_NEVER)
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KIVINPUT_HEADER_DESTINATION}" TYPE DIRECTORY FILES ${staged}
     ${message})
