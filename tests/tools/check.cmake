# `langfile check`: its libraries' unit tests, and the command on one small fixture per family of
# findings, with the exact output.
qrl_add_gtest(langfile_check_tests
  SOURCES FormatPlaceholdersTest.cpp FileEncodingTest.cpp TextFaultsTest.cpp CatalogueCheckTest.cpp
  LIBRARIES qrl_langfile_check qrl_catalogue
  ENVIRONMENT LANG=ru_RU.UTF-8)

# Run in the fixtures' folder, so that the files they name are named as given.
set(check_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/check)
set(check_expected ${CMAKE_CURRENT_SOURCE_DIR}/expected/check)
set(quorlin_templates ${PROJECT_SOURCE_DIR}/tests/App/expected/Quorlin.lrc ${PROJECT_SOURCE_DIR}/tests/App/expected/Quorlin.lrs)

# One fixture per family of findings; errors fail the check, warnings and notes do not.
foreach(fixture header.ENU:1 no-info.ENU:1 lang-id.ENU:1 utf16.ENU:1 syntax.ENU:1 entries.ENU:1
        duplicates.ENU:0 code-page.DEU:0 review.ENU:0)
  string(REPLACE ":" ";" fixture ${fixture})
  list(GET fixture 0 file)
  list(GET fixture 1 exit)
  get_filename_component(name ${file} NAME_WE)
  qrl_tool_test(langfile_check_${name} TOOL langfile ARGS check ${file} WORKING_DIRECTORY ${check_dir}
    EXIT ${exit} STDOUT ${check_expected}/${name}.txt STDERR EMPTY)
endforeach()
# Against Quorlin's templates: keys it lacks, sources, specifiers, blanks and line breaks.
qrl_tool_test(langfile_check_program TOOL langfile ARGS check program.ENU ${quorlin_templates}
  WORKING_DIRECTORY ${check_dir} EXIT 1 STDOUT ${check_expected}/program.txt STDERR EMPTY)
qrl_tool_test(langfile_check_program_json TOOL langfile ARGS check --json program.ENU ${quorlin_templates}
  WORKING_DIRECTORY ${check_dir} EXIT 1 STDOUT ${check_expected}/program.json STDERR EMPTY)

# Quorlin's own language files are clean against its templates.
foreach(lang ENU UKR BGR)
  qrl_tool_test(langfile_check_quorlin_${lang} TOOL langfile
    ARGS check ${PROJECT_SOURCE_DIR}/app/lang/${lang}/Quorlin.${lang} ${quorlin_templates}
    EXIT 0 STDOUT EMPTY STDERR EMPTY)
endforeach()
# So are Depot's, against its templates in UTF-8, its code page.
foreach(lang ENU UKR DEU ELL JPN)
  qrl_tool_test(langfile_check_depot_${lang} TOOL langfile
    ARGS check --code-page 65001 ${PROJECT_SOURCE_DIR}/examples/depot/lang/${lang}/Depot.${lang}
      ${package_expected}/Depot.lrc ${package_expected}/Depot.lrs
    EXIT 0 STDOUT EMPTY STDERR EMPTY)
endforeach()

qrl_tool_test(langfile_check_missing TOOL langfile ARGS check none.ENU WORKING_DIRECTORY ${check_dir}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: Файл \"none.ENU\" не найден\n$")
qrl_tool_test(langfile_check_missing_template TOOL langfile ARGS check review.ENU none.lrs
  WORKING_DIRECTORY ${check_dir} EXIT 1 STDOUT EMPTY STDERR "^langfile: Cannot open file \"none\\.lrs\"")
qrl_tool_test(langfile_usage_check_without_file TOOL langfile ARGS check --json
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
qrl_tool_test(langfile_usage_check_unknown_option TOOL langfile ARGS check --progress review.ENU
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
