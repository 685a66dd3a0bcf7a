# Writes the manual page of one program from its --help, with help2man, and
# gzips it (as Debian installs manual pages). Run at build time with
# -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DVERSION=... -DOUTPUT=... (.1.gz).
set(ENV{QT_QPA_PLATFORM} offscreen)
get_filename_component(stem "${OUTPUT}" NAME_WLE)
set(page "${OUTPUT}.tmp/${stem}")
file(MAKE_DIRECTORY "${OUTPUT}.tmp")
execute_process(COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --section=1 "--name=${NAME}"
                        "--version-string=${VERSION}" "--output=${page}" "${PROGRAM}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "help2man could not write the manual page of ${PROGRAM}: ${err}")
endif()
# -n: no name or time stamp in the archive, so the same page gives the same file.
execute_process(COMMAND gzip -9 -n -f "${page}" RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "gzip failed on ${page}: ${rc}")
endif()
file(RENAME "${page}.gz" "${OUTPUT}")
file(REMOVE_RECURSE "${OUTPUT}.tmp")
