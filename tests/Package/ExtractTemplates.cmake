# Runs a program with -EXTRACT_LANG under Wine in an empty work folder, as the window driver's
# "quiet" run (no window may open), and compares the two templates it writes with the expected ones.
#   WITH_DISPLAY, WINE_RUN, DRIVER  how to run the driver
#   EXE      the program (a path of the build machine)
#   WORK     the work folder (emptied first)
#   LRC, LRS the expected templates
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "/" "\\" exe "Z:${EXE}")
execute_process(COMMAND sh "${WITH_DISPLAY}" "${WINE_RUN}" "${DRIVER}" quiet "${exe}" -EXTRACT_LANG
  WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc STREQUAL "0" OR NOT out MATCHES "\nexit 0\n$")
  message(FATAL_ERROR "the extraction run failed (${rc}):\n${out}")
endif()
get_filename_component(name "${EXE}" NAME_WE)
foreach(kind LRC LRS)
  string(TOLOWER ${kind} ext)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${name}.${ext}" "${${kind}}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${WORK}/${name}.${ext} differs from ${${kind}}")
  endif()
endforeach()
message("${out}")
