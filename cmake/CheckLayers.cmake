# The layering check: every quoted #include in a library's sources names a
# header of the library's own folders or of a library it uses.
#   cmake -DLAYERS=<KivInputLayers.cmake> -DSOURCE_DIR=<tree> -P CheckLayers.cmake
# Prints each offending include with its file and line, and fails when there
# is one.
cmake_minimum_required(VERSION 3.25)
include("${LAYERS}")
set(offences 0)
foreach(name IN LISTS KIVINPUT_LAYERS)
  foreach(dir IN LISTS KIVINPUT_LAYER_${name}_DIRS)
    file(GLOB files "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
        get_filename_component(header_dir "${header}" DIRECTORY)
        if(header_dir STREQUAL "" OR NOT header_dir IN_LIST KIVINPUT_LAYER_${name}_ALLOWED)
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
          message("${shown}: library ${name} includes \"${header}\", which is not of a library it uses")
          math(EXPR offences "${offences} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) reach outside their library's layers")
endif()
message("layering: every include of ${KIVINPUT_LAYERS} stays within its layers")
