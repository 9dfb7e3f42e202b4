# langfile stats: the hand-written fixture as text and JSON, the program's own files; the faults.
qrl_tool_test(langfile_stats TOOL langfile ARGS stats ${fixtures}/catalogue/Program.ENU ${program_templates}
  EXIT 0 STDOUT ${expected}/stats-Program.txt STDERR EMPTY)
qrl_tool_test(langfile_stats_json TOOL langfile ARGS stats ${fixtures}/catalogue/Program.ENU --json ${program_templates}
  EXIT 0 STDOUT ${expected}/stats-Program.json STDERR EMPTY)
# Records that the file lacks are untranslated: Depot's resource strings are mostly the runtime's.
qrl_tool_test(langfile_stats_depot TOOL langfile
  ARGS stats --code-page 65001 ${PROJECT_SOURCE_DIR}/examples/depot/lang/UKR/Depot.UKR ${package_expected}/Depot.lrc
    ${package_expected}/Depot.lrs
  EXIT 0 STDOUT ${expected}/stats-Depot.UKR.txt STDERR EMPTY)
qrl_tool_test(langfile_stats_quorlin TOOL langfile
  ARGS stats --json ${PROJECT_SOURCE_DIR}/app/lang/BGR/Quorlin.BGR ${app_expected}/Quorlin.lrc ${app_expected}/Quorlin.lrs
  EXIT 0 STDOUT "MATCHES [^\n]*\n[^\n]*\n \"total\":\\{\"records\":[0-9]+, \"translated\":[0-9]+, \"translated_percent\":100\\.0, \"untranslated\":0, [^\n]*\"obsolete\":0\\}\\}\n"
  STDERR EMPTY)
qrl_tool_test(langfile_stats_damaged TOOL langfile ARGS stats ${fixtures}/stray-bytes.ENU ${templates}/malformed.LRS
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*malformed\\.LRS: record at offset 54: the identifier is not a decimal number\n$")
langfile_usage_case(stats_without_template stats ${fixtures}/catalogue/Program.ENU)
langfile_usage_case(stats_output stats -o x ${fixtures}/catalogue/Program.ENU ${program_templates})
