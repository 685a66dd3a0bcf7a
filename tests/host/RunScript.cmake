# Runs one host script and checks what it does.
#   -DHOST=...      the kivinput-host program
#   -DSCRIPT=...    the script
#   -DEXPECTED=...  the transcript it must write (for a script that succeeds)
#   -DFAILURE=...   text its error message must hold (for a script that must stop)
#   -DDATA_DIR=...  folder copied whole into WORK_DIR first, so that a script
#                   reads its files by relative names and writes only to the copy
#   -DWORK_DIR=...  where the script runs (emptied first)
#   -DFRONT=qt      runs it on the Qt front end; the transcript may differ from
#                   the expected one only as QtDifferences.cmake allows
#   -DFRONT=tui     runs it on the terminal front end; likewise as
#                   TuiDifferences.cmake allows
#   -DFRONT=web     runs it on <kiv-input> fields in headless Chromium; likewise
#                   as WebDifferences.cmake allows. Without chromium or the web
#                   module it writes "skipped: ..." (the test's skip expression)
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(DATA_DIR)
  file(COPY "${DATA_DIR}/" DESTINATION "${WORK_DIR}")
endif()

set(front_args "")
if(FRONT)
  set(front_args --front "${FRONT}")
endif()
execute_process(COMMAND "${HOST}" ${front_args} "${SCRIPT}"
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE transcript
                ERROR_VARIABLE errors)

if(FRONT STREQUAL "web" AND NOT status EQUAL 0 AND errors MATCHES "the web front end is unavailable: ([^\n]*)")
  message("skipped: ${CMAKE_MATCH_1}")
  return()
endif()

if(DEFINED FAILURE)
  if(status EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} should have stopped with an error, but ended normally:\n${transcript}")
  endif()
  string(FIND "${errors}" "${FAILURE}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${SCRIPT}: the error message\n  ${errors}does not hold\n  ${FAILURE}")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ended with status ${status}:\n${errors}")
endif()
file(READ "${EXPECTED}" expected)
string(REPLACE "\r\n" "\n" expected "${expected}")
string(REPLACE "\r\n" "\n" transcript "${transcript}")
if(FRONT STREQUAL "qt")
  include("${CMAKE_CURRENT_LIST_DIR}/QtDifferences.cmake")
  qt_allowed_differences(transcript)
elseif(FRONT STREQUAL "tui")
  include("${CMAKE_CURRENT_LIST_DIR}/TuiDifferences.cmake")
  tui_allowed_differences(transcript)
elseif(FRONT STREQUAL "web")
  include("${CMAKE_CURRENT_LIST_DIR}/WebDifferences.cmake")
  web_allowed_differences(transcript)
endif()
if(NOT transcript STREQUAL expected)
  # Name the first line that differs.
  string(REPLACE ";" "\\;" t "${transcript}")
  string(REPLACE ";" "\\;" e "${expected}")
  string(REPLACE "\n" ";" t "${t}")
  string(REPLACE "\n" ";" e "${e}")
  list(LENGTH t nt)
  list(LENGTH e ne)
  set(line 0)
  while(line LESS nt AND line LESS ne)
    list(GET t ${line} tl)
    list(GET e ${line} el)
    if(NOT tl STREQUAL el)
      break()
    endif()
    math(EXPR line "${line} + 1")
  endwhile()
  math(EXPR shown "${line} + 1")
  set(tl "(end of transcript)")
  set(el "(end of expected transcript)")
  if(line LESS nt)
    list(GET t ${line} tl)
  endif()
  if(line LESS ne)
    list(GET e ${line} el)
  endif()
  message(FATAL_ERROR "${SCRIPT}: the transcript differs from ${EXPECTED} at line ${shown}:\n"
                      "  expected: ${el}\n  written:  ${tl}\n--- whole transcript ---\n${transcript}")
endif()
