# Installs the build tree into a scratch prefix, then configures and builds the
# consumer project against it, with the front ends of FRONT_ENDS (Qt,QtUi,Tui or
# fewer), and builds it once more without CMake, from what pkg-config says of
# the installed kivinput.pc. Run with -DBUILD_DIR=... -DSOURCE_DIR=...
# -DWORK_DIR=... -DCXX=... -DLIBDIR=... -DFRONT_ENDS=...
# With -DPREFIX=... instead of BUILD_DIR, the consumer is built against what
# is installed there already (the Debian packages in /usr).
string(REPLACE "," ";" FRONT_ENDS "${FRONT_ENDS}")
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT PREFIX)
  set(PREFIX "${WORK_DIR}/prefix")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(rc)
    message(FATAL_ERROR "install failed: ${rc}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/consumer" -B "${WORK_DIR}/build"
                        -G Ninja -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${CXX}
                        "-DKIVINPUT_FRONT_ENDS=${FRONT_ENDS}"
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configuring the consumer failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK_DIR}/build" RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the consumer failed: ${rc}")
endif()
# A component the package does not have is refused by name.
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/consumer" -B "${WORK_DIR}/build-missing"
                        -G Ninja -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${CXX}
                        -DKIVINPUT_FRONT_ENDS=Gtk
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc OR NOT out MATCHES "lacks the component\\(s\\) Gtk")
  message(FATAL_ERROR "the package accepted the component Gtk, which it does not have:\n${out}")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
set(programs consumer consumer-components)
foreach(front_end IN LISTS FRONT_ENDS)
  string(TOLOWER ${front_end} name)
  list(APPEND programs consumer-${name})
endforeach()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${WORK_DIR}/build/${program}" RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "the consumer ${program} failed: ${rc}")
  endif()
endforeach()

set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")
execute_process(COMMAND pkg-config --cflags --libs kivinput OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "pkg-config does not know kivinput: ${rc}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${CXX} -std=c++20 "${SOURCE_DIR}/tests/consumer/main.cpp" -o "${WORK_DIR}/consumer-pc" ${flags}
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "building the consumer with pkg-config's flags failed: ${rc}")
endif()
# Shared libraries are found where they were installed (no RPATH here).
set(ENV{LD_LIBRARY_PATH} "${PREFIX}/${LIBDIR}")
execute_process(COMMAND "${WORK_DIR}/consumer-pc" RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the consumer built with pkg-config's flags failed: ${rc}")
endif()
