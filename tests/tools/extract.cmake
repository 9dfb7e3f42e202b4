# langfile extract: the PE reader, a program file's templates and the code page its manifest declares,
# as a library (on images made by the tests), then the command on the programs of the build.
qrl_add_gtest(langfile_extract_tests
  SOURCES PeResourcesTest.cpp ProgramTemplatesTest.cpp ProgramManifestTest.cpp PeImage.cpp
    ${PROJECT_SOURCE_DIR}/tests/Extraction/TestModule.cpp
  LIBRARIES qrl_program_templates qrl_catalogue qrl_langfile_output
  ENVIRONMENT LANG=ru_RU.UTF-8)
target_include_directories(langfile_extract_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/Extraction)

# The command line and the files refused.
set(extract_usage "^usage: .*\n       langfile extract \\[--code-page N\\] ")
foreach(case "no_program" "two_programs^a.exe^b.exe" "unknown_option^--json^a.exe" "folder_without_name^a.exe^-o"
    "two_folders^a.exe^-o^x^-o^y" "code_page_without_number^--code-page^a.exe" "code_page_twice^--code-page^1251^a.exe^--code-page^1251"
    "code_page_sign^--code-page^-1^a.exe")
  string(REPLACE "^" ";" args "${case}")
  list(POP_FRONT args id)
  qrl_tool_test(langfile_extract_usage_${id} TOOL langfile ARGS extract ${args}
    EXIT 2 STDOUT EMPTY STDERR "${extract_usage}")
endforeach()
qrl_tool_test(langfile_extract_code_page_unsupported TOOL langfile ARGS extract --code-page 1 ${sample}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: code page 1 is not supported: [^\n]*\n$")
qrl_tool_test(langfile_extract_not_a_program TOOL langfile ARGS extract ${sample}
  EXIT 1 STDOUT EMPTY
  STDERR "^langfile: [^\n]*Quorlin\\.ENU: offset 0: not a program file: it does not begin with \"MZ\"\n$")
qrl_tool_test(langfile_extract_missing TOOL langfile ARGS extract ${fixtures}/none.exe
  EXIT 1 STDOUT EMPTY STDERR "^langfile: Cannot open file \"[^\"]*none\\.exe\"")
# A command that takes no --code-page refuses it.
qrl_tool_test(langfile_usage_code_page_with_show TOOL langfile ARGS show --code-page 1251 ${sample}
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")

if(NOT WIN32)
  return()
endif()
# The programs of the build: Quorlin's templates equal those it writes with -EXTRACT_LANG; the
# native langfile, reading the file without the system (tests/tools' PE reader), gives the same as
# the Windows one for every program with forms and string tables, also under code page 1252.
set(QRL_NATIVE_LANGFILE ${PROJECT_SOURCE_DIR}/build/native/tools/langfile/langfile CACHE FILEPATH
  "the native build's langfile, for the tests that compare it with this build's")
set(extract_run ${CMAKE_COMMAND} -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR} -DTOOL=$<TARGET_FILE:langfile>)
add_test(NAME langfile_extract_quorlin_as_it_extracts_itself COMMAND ${extract_run} -DPROGRAM=$<TARGET_FILE:Quorlin>
  -DOUT=${CMAKE_CURRENT_BINARY_DIR}/extract/quorlin -DWITH_DISPLAY=${PROJECT_SOURCE_DIR}/cmake/with-display.sh
  -DWINE_RUN=${CMAKE_BINARY_DIR}/wine-run -DDRIVER=$<TARGET_FILE:uidriver>
  -P ${CMAKE_CURRENT_SOURCE_DIR}/ExtractCompare.cmake)
set_tests_properties(langfile_extract_quorlin_as_it_extracts_itself PROPERTIES ENVIRONMENT "LANG=ru_RU.UTF-8" TIMEOUT 300)
foreach(program Quorlin extraction_tests ui_tests form_translation_tests)
  foreach(code_page "" 1252)
    set(test langfile_extract_native_${program}${code_page})
    add_test(NAME ${test} COMMAND ${extract_run} -DPROGRAM=$<TARGET_FILE:${program}> -DCODE_PAGE=${code_page}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/extract/${program}${code_page} -DOTHER_TOOL=${QRL_NATIVE_LANGFILE}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/ExtractCompare.cmake)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "LANG=ru_RU.UTF-8" TIMEOUT 300
      SKIP_REGULAR_EXPRESSION "no native langfile")
  endforeach()
endforeach()
