# Build rules shared by every target of the project.

include(${CMAKE_CURRENT_LIST_DIR}/QuorlinStringTables.cmake)

# Warnings as errors on our own code; the source paths that assertions report are relative to the
# project root.
function(qrl_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
endfunction()

function(qrl_add_library target)
  add_library(${target} STATIC ${ARGN})
  qrl_target_defaults(${target})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# An executable of the project: it carries the string tables of what it links
# (QuorlinStringTables.cmake), and on Windows whatever .rc files are passed with RESOURCES.
function(qrl_add_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;RESOURCES" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(WIN32)
    list(APPEND sources ${ARG_RESOURCES})
  endif()
  add_executable(${target} ${sources})
  qrl_target_defaults(${target})
  quorlin_gather_string_tables(TARGET ${target})
endfunction()
