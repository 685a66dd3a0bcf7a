# Shared compile settings and the helper that declares one library per layer.
include(GNUInstallDirs)

add_library(kivinput_options INTERFACE)
add_library(KivInput::options ALIAS kivinput_options)
target_compile_features(kivinput_options INTERFACE cxx_std_20)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(kivinput_options INTERFACE
    $<BUILD_INTERFACE:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                      -Woverloaded-virtual -Wimplicit-fallthrough>)
  if(KIVINPUT_WERROR)
    target_compile_options(kivinput_options INTERFACE $<BUILD_INTERFACE:-Werror>)
  endif()
  if(KIVINPUT_SANITIZE)
    target_compile_options(kivinput_options INTERFACE
      $<BUILD_INTERFACE:-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer>)
    target_link_options(kivinput_options INTERFACE
      $<BUILD_INTERFACE:-fsanitize=address,undefined -fno-sanitize-recover=all>)
  endif()
endif()

set(KIVINPUT_LIBRARIES "")

# kivinput_add_library(NAME DIRS dir... DEPS target...)
# Builds every .cpp of the listed folders into kivinput_NAME (alias KivInput::NAME).
function(kivinput_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(kivinput_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(kivinput_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(KivInput::${name} ALIAS kivinput_${name})
  set_target_properties(kivinput_${name} PROPERTIES EXPORT_NAME ${name} POSITION_INDEPENDENT_CODE ON)
  target_include_directories(kivinput_${name} ${scope}
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kivinput>)
  target_compile_features(kivinput_${name} ${scope} cxx_std_20)
  target_link_libraries(kivinput_${name} ${scope} ${ARG_DEPS} $<BUILD_INTERFACE:kivinput_options>)
  set(KIVINPUT_LIBRARIES ${KIVINPUT_LIBRARIES} kivinput_${name} PARENT_SCOPE)
endfunction()
