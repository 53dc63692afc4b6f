# cmake -DROOT=dir -DCLANG_FORMAT=exe -P check_format.cmake
#
# Fails when a C++ source of the project differs from .clang-format, naming
# each such file and the first line clang-format would change. Without
# clang-format 14 it says so in one line and checks nothing (the test reads
# that line as skipped): other versions lay out some lines differently.
cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT)
  message("clang-format-14 is not installed: the format is not checked (scripts/install-deps installs it)")
  return()
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  message("${CLANG_FORMAT} is not clang-format 14 (${version}): the format is not checked")
  return()
endif()

set(files "")
foreach(dir src tests tools bench fuzz)
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
list(SORT files)

# One run over every file; clang-format names each place it would change as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${files}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE out)
if(rc EQUAL 0)
  return()
endif()
string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" places "${out}")
set(bad "")
foreach(place ${places})
  string(REGEX REPLACE ":([0-9]+):[0-9]+: error:.*" " line \\1" where "${place}")
  string(REPLACE "${ROOT}/" "" where "${where}")
  string(REGEX REPLACE " line [0-9]+$" "" name "${where}")
  if(NOT name IN_LIST seen)
    list(APPEND seen "${name}")
    list(APPEND bad "${where}")
  endif()
endforeach()
if(NOT bad)
  set(bad "${out}")  # clang-format failed for another reason: show what it said
endif()
list(LENGTH bad count)
list(JOIN bad "\n  " text)
message(FATAL_ERROR "${count} file(s) differ from .clang-format, first changed line each "
  "(clang-format-14 -i FILE formats one):\n  ${text}")
