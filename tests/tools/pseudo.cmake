# langfile pseudo: the transformation in each code page and the command on Quorlin's templates, then
# the command as a user runs it.
qrl_add_gtest(langfile_pseudo_tests SOURCES PseudoTest.cpp LIBRARIES qrl_langfile_output ENVIRONMENT LANG=ru_RU.UTF-8)
set(quorlin_templates ${PROJECT_SOURCE_DIR}/tests/App/expected)
if(CMAKE_CROSSCOMPILING)
  set(quorlin_templates Z:${quorlin_templates})
endif()
target_compile_definitions(langfile_pseudo_tests PRIVATE "QRL_QUORLIN_TEMPLATES=\"${quorlin_templates}\"")

set(lrc ${PROJECT_SOURCE_DIR}/tests/App/expected/Quorlin.lrc)
set(lrs ${PROJECT_SOURCE_DIR}/tests/App/expected/Quorlin.lrs)
# The language: RUS by default under 1251, ENU under any other code page, or the one named.
qrl_tool_test(langfile_pseudo_default_language TOOL langfile ARGS pseudo ${lrc} ${lrs}
  EXIT 0 STDOUT "MATCHES <\\?xml[^\n]*\n<Language>\n  <Info Lang_ID=\"1049\" Lang_Name=\"Russian \\(Russia\\)\" Lang_Ext=\"RUS\" Version=\"1\"/>\n.*Property=\"LanguagesBTN\\.Caption\" Source=\"Язык\">\\[Языќ~~\\]</Property>.*"
  STDERR EMPTY)
qrl_tool_test(langfile_pseudo_code_page_1252 TOOL langfile ARGS pseudo --code-page 1252 ${lrs}
  EXIT 0 STDOUT "MATCHES .*Lang_Ext=\"ENU\".*<String ID=\"65209\" Source=\"Stream read error\">\\[Štréåm réåd érrör~~~~~~\\]</String>.*"
  STDERR EMPTY)
qrl_tool_test(langfile_pseudo_named_language TOOL langfile ARGS pseudo --lang ukr ${lrs}
  EXIT 0 STDOUT "MATCHES .*Lang_ID=\"1058\"[^\n]*Lang_Ext=\"UKR\".*" STDERR EMPTY)
qrl_tool_test(langfile_pseudo_unknown_language TOOL langfile ARGS pseudo --lang XYZ ${lrs}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: unknown language abbreviation \"XYZ\"")
qrl_tool_test(langfile_pseudo_not_a_template TOOL langfile ARGS pseudo ${sample}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*Quorlin\\.ENU: not a template")
qrl_tool_test(langfile_pseudo_unsupported_code_page TOOL langfile ARGS pseudo --code-page 1 ${lrs}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: code page 1 is not supported")
foreach(case "no_template" "force^--force^-o^x^${lrs}" "output_without_file^${lrs}^-o" "json^--json^${lrs}")
  string(REPLACE "^" ";" args "${case}")
  list(POP_FRONT args id)
  qrl_tool_test(langfile_pseudo_usage_${id} TOOL langfile ARGS pseudo ${args} EXIT 2 STDOUT EMPTY STDERR "^usage: ")
endforeach()
