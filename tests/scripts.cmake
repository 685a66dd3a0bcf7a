# Scripts run through kivinput-host:
#   examples/NAME.kvs must write exactly examples/NAME.expected; it runs in a
#   copy of examples/ in the build tree (relative file names read from it,
#   files it writes stay in the copy);
#   tests/host/bad-scripts/NAME.kvs must stop with an error whose text
#   holds what the script's first line gives after "# expect: ".
if(NOT TARGET kivinput-host)
  return()
endif()

set(_run_script "${CMAKE_CURRENT_SOURCE_DIR}/host/RunScript.cmake")

file(GLOB _examples CONFIGURE_DEPENDS "${KIVINPUT_EXAMPLES_DIR}/*.kvs")
foreach(_script IN LISTS _examples)
  get_filename_component(_name "${_script}" NAME_WE)
  add_test(NAME script.${_name}
           COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> -DSCRIPT=${_script}
                   -DEXPECTED=${KIVINPUT_EXAMPLES_DIR}/${_name}.expected -DDATA_DIR=${KIVINPUT_EXAMPLES_DIR}
                   -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/scripts/${_name} -P ${_run_script})
endforeach()

# The same examples on another front end against the same expected
# transcripts: its differences file (tests/host/<Front>Differences.cmake)
# lists what may differ, and the examples that do not run there yet in
# `not_yet` (NAME and reason pairs): their tests are disabled.
function(kivinput_add_front_script_tests front not_yet)
  foreach(_script IN LISTS _examples)
    get_filename_component(_name "${_script}" NAME_WE)
    add_test(NAME script-${front}.${_name}
             COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> -DFRONT=${front} -DSCRIPT=${_script}
                     -DEXPECTED=${KIVINPUT_EXAMPLES_DIR}/${_name}.expected -DDATA_DIR=${KIVINPUT_EXAMPLES_DIR}
                     -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/scripts-${front}/${_name} -P ${_run_script})
    if(front STREQUAL "qt")
      set_tests_properties(script-${front}.${_name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    elseif(front STREQUAL "web")
      set_tests_properties(script-${front}.${_name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: " TIMEOUT 120)
    endif()
    list(FIND not_yet "${_name}" _at)
    if(NOT _at EQUAL -1)
      math(EXPR _at "${_at} + 1")
      list(GET not_yet ${_at} _why)
      set_tests_properties(script-${front}.${_name} PROPERTIES DISABLED TRUE)
      message(STATUS "script-${front}.${_name} is disabled: ${_why}")
    endif()
  endforeach()
endfunction()

# On the Qt front end, offscreen (tests/host/QtDifferences.cmake).
if(TARGET kivinput_hostqt)
  include("${CMAKE_CURRENT_SOURCE_DIR}/host/QtDifferences.cmake")
  kivinput_add_front_script_tests(qt "${KIVINPUT_QT_NOT_YET}")
  add_test(NAME script-qt-differences COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_SOURCE_DIR}/host/QtDifferencesTest.cmake)
endif()

# On the terminal front end, on a screen of its own (tests/host/TuiDifferences.cmake).
if(TARGET kivinput_hosttui)
  include("${CMAKE_CURRENT_SOURCE_DIR}/host/TuiDifferences.cmake")
  kivinput_add_front_script_tests(tui "${KIVINPUT_TUI_NOT_YET}")
  add_test(NAME script-tui-differences
           COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_SOURCE_DIR}/host/TuiDifferencesTest.cmake)
endif()

# In headless Chromium, on <kiv-input> fields (tests/host/WebDifferences.cmake);
# skipped, saying why, without chromium or the web module.
if(TARGET kivinput_hostweb)
  include("${CMAKE_CURRENT_SOURCE_DIR}/host/WebDifferences.cmake")
  kivinput_add_front_script_tests(web "${KIVINPUT_WEB_NOT_YET}")
  add_test(NAME script-web-differences
           COMMAND ${CMAKE_COMMAND} -DEXAMPLES_DIR=${KIVINPUT_EXAMPLES_DIR}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/host/WebDifferencesTest.cmake)
  # Without the browser it names, the front end says it is unavailable (what
  # the runs above skip on) instead of failing some other way.
  add_test(NAME script-web.unavailable-without-chromium
           COMMAND ${CMAKE_COMMAND} -E env KIVINPUT_CHROMIUM=${CMAKE_CURRENT_BINARY_DIR}/no-such-chromium
                   $<TARGET_FILE:kivinput-host> --front web ${KIVINPUT_EXAMPLES_DIR}/values.kvs)
  set_tests_properties(script-web.unavailable-without-chromium PROPERTIES
    PASS_REGULAR_EXPRESSION "kivinput-host: the web front end is unavailable: there is no [^\n]*no-such-chromium")
endif()

file(GLOB _bad CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/host/bad-scripts/*.kvs")
foreach(_script IN LISTS _bad)
  get_filename_component(_name "${_script}" NAME_WE)
  file(STRINGS "${_script}" _first LIMIT_COUNT 1)
  string(REGEX REPLACE "^# expect: " "" _failure "${_first}")
  add_test(NAME bad-script.${_name}
           COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> -DSCRIPT=${_script}
                   "-DFAILURE=${_failure}" -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/bad-scripts/${_name}
                   -P ${_run_script})
  # The page's host stops a bad script with the same message.
  if(TARGET kivinput_hostweb)
    add_test(NAME bad-script-web.${_name}
             COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> -DFRONT=web -DSCRIPT=${_script}
                     "-DFAILURE=${_failure}" -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/bad-scripts-web/${_name}
                     -P ${_run_script})
    set_tests_properties(bad-script-web.${_name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: " TIMEOUT 120)
  endif()
endforeach()

# The host's command language in-process: tests/host/*.cpp.
file(GLOB _host_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp")
if(_host_tests AND TARGET kivinput_hostscript)
  add_executable(host_tests ${_host_tests})
  target_link_libraries(host_tests PRIVATE kivinput_hostscript GTest::gmock GTest::gtest_main kivinput_options)
  target_compile_definitions(host_tests PRIVATE KIVINPUT_EXAMPLES_DIR="${KIVINPUT_EXAMPLES_DIR}")
  gtest_discover_tests(host_tests DISCOVERY_TIMEOUT 60)
endif()

# Eight kivinput-host processes storing the intake form at once into one
# SQLite file and into the records tests' PostgreSQL cluster
# (tests/records/CMakeLists.txt starts and stops it).
if(TARGET kivinput-host AND TARGET kivinput_records)
  add_executable(record_runners_tests ${CMAKE_CURRENT_SOURCE_DIR}/host/records/ConcurrentRunnersTest.cpp)
  target_link_libraries(record_runners_tests PRIVATE KivInput::records GTest::gtest_main kivinput_options)
  target_compile_definitions(record_runners_tests PRIVATE KIVINPUT_EXAMPLES_DIR="${KIVINPUT_EXAMPLES_DIR}"
                             KIVINPUT_HOST_PROGRAM="$<TARGET_FILE:kivinput-host>")
  add_dependencies(record_runners_tests kivinput-host)
  gtest_discover_tests(record_runners_tests TEST_FILTER "-*PostgreSQL*" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  gtest_discover_tests(record_runners_tests TEST_FILTER "*PostgreSQL*" DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED records_postgres
                                  ENVIRONMENT "KIVINPUT_TEST_POSTGRES=${CMAKE_CURRENT_BINARY_DIR}/records/cluster")
endif()

# The program's options: --help and --version on standard output with status
# 0, --keep-going through a script with bad lines, a wrong option.
set(_run_options "${CMAKE_CURRENT_SOURCE_DIR}/host/RunOptions.cmake")
add_test(NAME host-options.help
         COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> -DARGS=--help -DSTATUS=0
                 "-DSTDOUT=^usage: kivinput-host .*--keep-going.*\n  help +lists the commands.*\n  messages +the language"
                 -P ${_run_options})
add_test(NAME host-options.version
         COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> -DARGS=--version -DSTATUS=0
                 "-DSTDOUT=^kivinput-host ${PROJECT_VERSION}\n$" -P ${_run_options})
add_test(NAME host-options.keep-going
         COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host>
                 "-DARGS=--keep-going;${CMAKE_CURRENT_SOURCE_DIR}/host/keep-going.kvs" -DSTATUS=2
                 "-DSTDOUT=^before\n.*after\n$"
                 "-DSTDERR=line 2: unknown command \"frobnicate\"\n.*line 4: txtFecha has no property"
                 -P ${_run_options})
add_test(NAME host-options.stops-at-first-bad-line
         COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host>
                 "-DARGS=${CMAKE_CURRENT_SOURCE_DIR}/host/keep-going.kvs" -DSTATUS=2 "-DSTDOUT=^before\n$"
                 -P ${_run_options})
add_test(NAME host-options.unknown-option
         COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> -DARGS=--frobnicate -DSTATUS=1 "-DSTDOUT=^$"
                 "-DSTDERR=unknown option --frobnicate\nusage: kivinput-host" -P ${_run_options})
add_test(NAME host-options.unknown-front
         COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:kivinput-host> "-DARGS=--front;motif" -DSTATUS=1 "-DSTDOUT=^$"
                 "-DSTDERR=unknown front end motif\nusage: kivinput-host" -P ${_run_options})

# An interactive session at a terminal, under tmux (scripts/deps.sh installs it).
find_program(KIVINPUT_TMUX tmux)
if(KIVINPUT_TMUX)
  add_test(NAME host-interactive
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/host/interactive.sh $<TARGET_FILE:kivinput-host>)
else()
  message(STATUS "tmux not found: the interactive session of kivinput-host is not tested")
endif()
