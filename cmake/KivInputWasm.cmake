# The WebAssembly build (the wasm preset, on emscripten's toolchain): the core
# libraries and their unit tests, run under Node. Included by the top-level
# CMakeLists.txt in every build: natively it only defines the functions.

# The locale services of oleaut: a source X.cpp that has a twin XIntl.cpp
# beside it reads ICU natively; in the browser the twin, on the JavaScript
# Intl API, is compiled in its place. Natively no *Intl.cpp is compiled.
function(kivinput_select_locale_sources target)
  get_target_property(sources ${target} SOURCES)
  set(kept "")
  foreach(source IN LISTS sources)
    string(REGEX REPLACE "\\.cpp$" "Intl.cpp" twin "${source}")
    if(source MATCHES "Intl\\.cpp$")
      if(EMSCRIPTEN)
        list(APPEND kept "${source}")
      endif()
    elseif(NOT EMSCRIPTEN OR NOT EXISTS "${twin}")
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

if(NOT EMSCRIPTEN)
  return()
endif()

# C++ exceptions as WebAssembly exceptions: without an exception flag the
# program links and then aborts at its first throw.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# em++ runs emscripten's JavaScript tools under Node when it links with size
# passes (the page modules' -Os), and they find their modules (acorn) only
# through NODE_PATH: every link gets it, so a build started without it (the
# native build's web-module sub-build, a plain cmake --build) links alike.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# pkg-config would answer with the machine's own libraries (ncursesw), none of
# which is built for this target.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_BINARY_DIR}/no-pkg-config")
set(ENV{PKG_CONFIG_PATH} "")

# No ICU: its locale services come from Intl (kivinput_select_locale_sources).
set(KIVINPUT_ICU_TARGETS "")

# nlohmann_json is headers only: its own folder copied out of the machine's
# include folder, so that no other header of the machine is seen.
find_path(KIVINPUT_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KIVINPUT_NLOHMANN_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
file(COPY "${KIVINPUT_NLOHMANN_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/wasm-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/wasm-include")

# GoogleTest built from Debian's sources with em++ (the machine's libgtest is
# native): GTest::gtest, GTest::gmock and GTest::gtest_main as find_package
# gives them.
macro(kivinput_wasm_googletest)
  set(KIVINPUT_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's sources (Debian: googletest)")
  if(NOT EXISTS "${KIVINPUT_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest's sources not found in ${KIVINPUT_GOOGLETEST_SOURCE} (Debian: googletest)")
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${KIVINPUT_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endmacro()

# A test file that reads ICU itself (an oracle of the native build) or
# Linux's system calls (it interposes on them) is left out of the browser's
# test programs.
function(kivinput_wasm_test_sources out)
  set(kept "")
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" native REGEX "^#include <(unicode/|sys/syscall\\.h>)")
    if(NOT native)
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# A test program reads and writes the machine's files under Node, as it does
# natively.
function(kivinput_wasm_test_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1)
endfunction()

# The UTF-8 and UTF-16 macros of the core's text code, of our own (cmake/wasm/unicode/).
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/cmake/wasm")
