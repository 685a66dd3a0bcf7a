# Runs kivinput-host with command-line options and checks its exit status and
# what it writes.
#   -DHOST=...     the program
#   -DARGS=...     its arguments (a list)
#   -DSTATUS=N     the exit status it must end with
#   -DSTDOUT=...   a regular expression its standard output must match
#   -DSTDERR=...   one its standard error must match (optional)
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${HOST}" ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                INPUT_FILE /dev/null)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "kivinput-host ${ARGS}: exit status ${status}, expected ${STATUS}\n${out}\n${err}")
endif()
if(NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "kivinput-host ${ARGS}: standard output does not match ${STDOUT}:\n${out}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "kivinput-host ${ARGS}: standard error does not match ${STDERR}:\n${err}")
endif()
