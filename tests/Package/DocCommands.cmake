# Runs every shell block of a document, in order, as one bash script (stopping at the first command
# that fails) from the project root with HOME set to an empty work folder; and checks that every line
# of the document's CMake blocks stands in a given file, so that what the page shows is what is built.
#   DOC    the document (Markdown)
#   ROOT   the project root, the script's starting folder
#   WORK   the work folder (emptied first), the script's HOME
#   CMAKE_FILE  the file whose lines the CMake blocks must show
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${DOC}" text)
file(READ "${CMAKE_FILE}" cmake_file)
string(REPLACE ";" "\\;" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(block "")
set(script "set -euo pipefail\n")
foreach(line IN LISTS lines)
  if(block STREQUAL "")
    if(line MATCHES "^```(sh|cmake)$")
      set(block ${CMAKE_MATCH_1})
    endif()
  elseif(line STREQUAL "```")
    set(block "")
  elseif(block STREQUAL "sh")
    string(APPEND script "${line}\n")
  else()
    string(FIND "${cmake_file}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${DOC}: the CMake line '${line}' is not in ${CMAKE_FILE}")
    endif()
  endif()
endforeach()
file(WRITE "${WORK}/commands.sh" "${script}")
execute_process(COMMAND env "HOME=${WORK}" bash "${WORK}/commands.sh" WORKING_DIRECTORY "${ROOT}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the commands of ${DOC} failed (${rc}):\n${script}\n--- output ---\n${out}\n--- errors ---\n${err}")
endif()
message("${script}")
