# Runs the README's example program and checks its output, and that the
# README quotes the program's source exactly: the block of ```cpp after the
# line "<!-- examples/program/main.cpp -->".
#   -DPROGRAM=... -DEXPECTED=... -DREADME=... -DSOURCE=... [-DEMULATOR=...]
# EMULATOR runs a program built for another target (node for WebAssembly).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example program ended with status ${status}:\n${err}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the example program wrote\n${out}\ninstead of\n${expected}")
endif()

file(READ "${README}" readme)
file(READ "${SOURCE}" source)
set(marker "<!-- examples/program/main.cpp -->\n```cpp\n")
string(FIND "${readme}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md has no line \"<!-- examples/program/main.cpp -->\" followed by a ```cpp block")
endif()
string(LENGTH "${marker}" marker_length)
math(EXPR start "${at} + ${marker_length}")
string(SUBSTRING "${readme}" ${start} -1 rest)
string(FIND "${rest}" "```\n" end)
string(SUBSTRING "${rest}" 0 ${end} quoted)
if(NOT quoted STREQUAL source)
  message(FATAL_ERROR "the program quoted in README.md differs from examples/program/main.cpp: copy the file into it")
endif()
