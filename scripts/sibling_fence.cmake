# Search and tools are siblings: neither includes a file of the other. What
# both need lives in a lower folder (web, tables, base) or is handed in by
# the window and quillory-cli.
#
#   cmake -DSOURCE_DIR=src -P sibling_fence.cmake
#
# Prints every offending line as file:line: include and fails when there is one.
cmake_minimum_required(VERSION 3.22)

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "sibling_fence.cmake: SOURCE_DIR is not set")
endif()

set(faults 0)
set(count 0)
foreach(folder search tools)
  if(folder STREQUAL "search")
    set(other tools)
  else()
    set(other search)
  endif()
  file(GLOB files "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  list(SORT files)
  foreach(file IN LISTS files)
    math(EXPR count "${count} + 1")
    file(STRINGS "${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"${other}/")
        message("${file}:${number}: ${line}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) across the search and tools folders")
endif()
message("sibling fence: ${count} files checked")
