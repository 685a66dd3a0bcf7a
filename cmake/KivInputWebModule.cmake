# The scripted host's page module (web/host, kivinput-host-web.js with its
# .wasm, and the page beside it) for kivinput-host --front web, in a native
# build: built as a sub-build with the wasm preset when em++ is installed, or
# taken from a wasm build tree's web folder (KIVINPUT_WEB_MODULE_DIR, as CI
# does with its wasm stage's). Sets KIVINPUT_WEB_DIR (empty: no module) and
# the target kivinput_web_subbuild when it builds one.

set(KIVINPUT_WEB_MODULE_DIR "" CACHE PATH
    "A wasm build's web folder to use for kivinput-host --front web instead of a sub-build")
option(KIVINPUT_WEB_MODULE "Build the web module for kivinput-host --front web when em++ is installed" ON)
set(KIVINPUT_WEB_MODULE_JOBS 4 CACHE STRING "Parallel jobs of the web module's sub-build")

set(KIVINPUT_WEB_DIR "")
if(KIVINPUT_WEB_MODULE_DIR)
  set(KIVINPUT_WEB_DIR "${KIVINPUT_WEB_MODULE_DIR}")
  message(STATUS "kivinput-host --front web: the web module of ${KIVINPUT_WEB_DIR}")
elseif(NOT KIVINPUT_WEB_MODULE)
  message(STATUS "kivinput-host --front web: no web module (KIVINPUT_WEB_MODULE=OFF); its runs are skipped")
else()
  find_program(KIVINPUT_EMXX em++)
  set(_toolchain "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake")
  if(NOT KIVINPUT_EMXX OR NOT EXISTS "${_toolchain}")
    message(STATUS "em++ not found (Debian: emscripten): the web module is not built; "
                   "kivinput-host --front web and its runs are skipped")
  else()
    include(ExternalProject)
    set(_dir "${CMAKE_BINARY_DIR}/web-module")
    # The wasm preset's settings, without its tests; the sub-build is
    # checked at every build (a no-op when nothing changed).
    ExternalProject_Add(kivinput_web_subbuild
      SOURCE_DIR "${PROJECT_SOURCE_DIR}"
      BINARY_DIR "${_dir}"
      CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                        ${CMAKE_COMMAND} -S "${PROJECT_SOURCE_DIR}" -B "${_dir}" --preset wasm
                        -DKIVINPUT_BUILD_TESTS=OFF -DKIVINPUT_WERROR=${KIVINPUT_WERROR}
      BUILD_COMMAND ${CMAKE_COMMAND} --build "${_dir}" --parallel ${KIVINPUT_WEB_MODULE_JOBS}
                    --target kivinput_host_web_module
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      USES_TERMINAL_BUILD ON)
    # A changed preset (the wasm preset's flags) configures the sub-build
    # again: its configure step would otherwise run once, keeping the flags
    # of its first configure.
    ExternalProject_Add_StepDependencies(kivinput_web_subbuild configure "${PROJECT_SOURCE_DIR}/CMakePresets.json")
    set(KIVINPUT_WEB_DIR "${_dir}/web")
    message(STATUS "kivinput-host --front web: the web module is built with em++ in ${_dir}")
  endif()
endif()
