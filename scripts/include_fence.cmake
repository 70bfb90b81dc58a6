# The include fence: core sources may include QtCore, QtNetwork, QtSql, the standard
# library and other core files, never a widget, GUI, web view or chart header,
# and never one of the ui library's own headers.
#
#   cmake -DCORE_SOURCES=a.cpp|b.h|... -DUI_SOURCES=c.cpp|d.h|...
#         -DQT_INCLUDE_DIR=/usr/include/x86_64-linux-gnu/qt6 -P include_fence.cmake
#
# Lists are separated by "|" so that they pass through a command line whole.
# Prints every offending line as file:line: include and fails when there is one.
cmake_minimum_required(VERSION 3.22)

foreach(var CORE_SOURCES UI_SOURCES QT_INCLUDE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "include_fence.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" core_sources "${CORE_SOURCES}")
string(REPLACE "|" ";" ui_sources "${UI_SOURCES}")

# The ui headers by their file name: core includes them as "folder/name.h".
set(ui_headers "")
foreach(file IN LISTS ui_sources)
  if(file MATCHES "\\.h$")
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(folder "${folder}" NAME)
    get_filename_component(name "${file}" NAME)
    list(APPEND ui_headers "${folder}/${name}")
  endif()
endforeach()

set(allowed_modules QtCore QtNetwork QtSql)
set(faults 0)
foreach(file IN LISTS core_sources)
  if(NOT EXISTS "${file}")
    continue()
  endif()
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(bad FALSE)
    if(quote STREQUAL "\"")
      list(FIND ui_headers "${header}" found)
      if(NOT found EQUAL -1)
        set(bad TRUE)
      endif()
    elseif(header MATCHES "^(Qt[A-Za-z]+)/")
      list(FIND allowed_modules "${CMAKE_MATCH_1}" found)
      if(found EQUAL -1)
        set(bad TRUE)
      endif()
    elseif(header MATCHES "^Q")
      # A Qt class header: it must be one of the allowed modules' headers.
      set(bad TRUE)
      foreach(module IN LISTS allowed_modules)
        if(EXISTS "${QT_INCLUDE_DIR}/${module}/${header}")
          set(bad FALSE)
        endif()
      endforeach()
    endif()
    if(bad)
      message("${file}:${number}: ${line}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) of widget or ui headers in core sources")
endif()
list(LENGTH core_sources count)
message("include fence: ${count} core files checked")
