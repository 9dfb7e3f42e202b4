# langfile update: a hand-written file brought in line with the templates; the program's own files,
# which must load the same texts afterwards; the faults.
function(langfile_update_test name)
  cmake_parse_arguments(ARG "" "SOURCE;EXPECTED;STDOUT" "TEMPLATES" ${ARGN})
  get_filename_component(file_name "${ARG_SOURCE}" NAME)
  string(REPLACE ";" "^" templates_arg "${ARG_TEMPLATES}")
  add_test(NAME langfile_update_${name} COMMAND ${CMAKE_COMMAND}
    "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" "-DTOOL=$<TARGET_FILE:langfile>"
    "-DSOURCE=${ARG_SOURCE}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/update_${name}/${file_name}"
    "-DTEMPLATES=${templates_arg}" "-DEXPECTED=${ARG_EXPECTED}" "-DSTDOUT=${ARG_STDOUT}"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/UpdateInPlace.cmake)
  set_tests_properties(langfile_update_${name} PROPERTIES ENVIRONMENT "LANG=ru_RU.UTF-8" TIMEOUT 300)
endfunction()

langfile_update_test(fixture SOURCE ${fixtures}/catalogue/Program.ENU TEMPLATES ${program_templates}
  EXPECTED ${expected}/update-Program.ENU
  STDOUT "[^\n]*Program\\.ENU: 3 kept, 1 changed \\(marked for review\\), 3 new, 1 revived, 1 made obsolete. the file as it was: [^\n]*Program\\.ENU~\n")
foreach(abbr ENU UKR BGR)
  langfile_update_test(quorlin_${abbr} SOURCE ${PROJECT_SOURCE_DIR}/app/lang/${abbr}/Quorlin.${abbr}
    TEMPLATES ${app_expected}/Quorlin.lrc ${app_expected}/Quorlin.lrs EXPECTED SAME_LOAD
    STDOUT "[^\n]*: [0-9]+ kept, 0 changed \\(marked for review\\), 0 new, 0 revived, 0 made obsolete. [^\n]*\n")
endforeach()
# Depot's files name two list lines on the list, not through its Strings as the template does. Depot
# runs in UTF-8, and so is its form template.
foreach(abbr ENU UKR DEU ELL JPN)
  langfile_update_test(depot_${abbr} SOURCE ${PROJECT_SOURCE_DIR}/examples/depot/lang/${abbr}/Depot.${abbr}
    TEMPLATES --code-page 65001 ${package_expected}/Depot.lrc ${package_expected}/Depot.lrs EXPECTED SAME_LOAD
    STDOUT "[^\n]*: [0-9]+ kept, 0 changed \\(marked for review\\), [0-9]+ new, 0 revived, 0 made obsolete. [^\n]*\n")
endforeach()

qrl_tool_test(langfile_update_missing TOOL langfile ARGS update --json ${fixtures}/none.ENU ${program_templates}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: Cannot open file \"[^\"]*none\\.ENU\"")
qrl_tool_test(langfile_update_not_xml TOOL langfile ARGS update ${fixtures}/not-xml.ENU ${program_templates}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*not-xml\\.ENU:3:[0-9]+: error: XML syntax error at line 3, column [0-9]+: ")
langfile_usage_case(update_without_template update ${fixtures}/catalogue/Program.ENU)
langfile_usage_case(update_lang update --lang ENU ${fixtures}/catalogue/Program.ENU ${program_templates})
