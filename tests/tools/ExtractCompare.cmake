# Runs `langfile extract` on a program and compares the two templates it writes with references:
#   EMULATOR, TOOL    how to run langfile (EMULATOR is empty for a native langfile)
#   PROGRAM           the program file (a path of the build machine)
#   CODE_PAGE         the code page to pass with --code-page; none when empty
#   OUT               the work folder (emptied first); langfile writes into OUT/langfile
#   LRC, LRS          the expected templates, or
#   WITH_DISPLAY, WINE_RUN, DRIVER  run PROGRAM -EXTRACT_LANG under Wine in OUT/program, whose
#                     templates must equal langfile's (tests/Package/ExtractTemplates.cmake), or
#   OTHER_TOOL        the native langfile, whose templates of the same program must equal these; a
#                     test without it built is skipped ("no native langfile")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/langfile")
get_filename_component(name "${PROGRAM}" NAME_WE)
set(code_page "")
if(CODE_PAGE)
  set(code_page --code-page ${CODE_PAGE})
endif()

function(extract emulator tool folder)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND ${emulator} ${tool} extract ${code_page} "${PROGRAM}" -o "${folder}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc STREQUAL "0" OR NOT out STREQUAL "")
    message(FATAL_ERROR "langfile extract ended with ${rc}:\n${out}${err}")
  endif()
endfunction()

extract("${EMULATOR}" "${TOOL}" "${OUT}/langfile")
if(DEFINED DRIVER)
  execute_process(COMMAND ${CMAKE_COMMAND} -DWITH_DISPLAY=${WITH_DISPLAY} -DWINE_RUN=${WINE_RUN}
    -DDRIVER=${DRIVER} -DEXE=${PROGRAM} -DWORK=${OUT}/program
    -DLRC=${OUT}/langfile/${name}.lrc -DLRS=${OUT}/langfile/${name}.lrs
    -P ${CMAKE_CURRENT_LIST_DIR}/../Package/ExtractTemplates.cmake RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "the program's own templates differ from langfile's")
  endif()
  return()
endif()
if(DEFINED OTHER_TOOL)
  if(NOT EXISTS "${OTHER_TOOL}")
    message("no native langfile: ${OTHER_TOOL} is not built")
    return()
  endif()
  extract("" "${OTHER_TOOL}" "${OUT}/other")
  set(LRC "${OUT}/other/${name}.lrc")
  set(LRS "${OUT}/other/${name}.lrs")
endif()
foreach(kind LRC LRS)
  string(TOLOWER ${kind} ext)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/langfile/${name}.${ext}" "${${kind}}"
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${OUT}/langfile/${name}.${ext} differs from ${${kind}}")
  endif()
endforeach()
