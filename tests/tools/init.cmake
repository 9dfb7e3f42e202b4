# langfile init: a new language file from the templates, printed or written; the faults.
set(program_templates ${templates}/Program.lrc ${templates}/Program.lrs)
qrl_tool_test(langfile_init TOOL langfile ARGS init --lang enu ${program_templates}
  EXIT 0 STDOUT ${expected}/init-Program.ENU STDERR EMPTY)
# Quorlin's own templates, as Quorlin writes them.
qrl_tool_test(langfile_init_quorlin TOOL langfile
  ARGS init --code-page 1251 --lang UKR ${app_expected}/Quorlin.lrc ${app_expected}/Quorlin.lrs
  EXIT 0
  STDOUT "MATCHES <\\?xml [^\n]*\n<Language>\n  <Info Lang_ID=\"1058\" Lang_Name=\"Ukrainian \\(Ukraine\\)\" Lang_Ext=\"UKR\" Version=\"1\"/>\n.*    <Property Form=\"TMAINFORM\" Property=\"LanguagesBTN.Caption\" Source=\"Язык\"></Property>\n.*"
  STDERR EMPTY)
# An existing file is replaced only with --force; the refusal leaves it as it is.
qrl_tool_test(langfile_init_exists TOOL langfile ARGS init --lang ENU -o ${fixtures}/catalogue/Program.ENU ${program_templates}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*Program\\.ENU: the file exists; give --force to replace it\n$")
qrl_tool_test(langfile_init_unknown_language TOOL langfile ARGS init --lang XYZ ${program_templates}
  EXIT 1 STDOUT EMPTY
  STDERR "^langfile: unknown language abbreviation \"XYZ\": the system's locale table has no such language\n$")
qrl_tool_test(langfile_init_no_program TOOL langfile ARGS init --lang ENU none.exe
  EXIT 1 STDOUT EMPTY STDERR "^langfile: Cannot open file \"none\\.exe\"")
if(WIN32)
  # The program itself in place of its templates: the same file as from the two it writes.
  qrl_tool_test(langfile_init_program TOOL langfile ARGS init --lang ENU --code-page 1251 $<TARGET_FILE:Quorlin>
    EXIT 0 STDOUT ${expected}/init-Quorlin.ENU STDERR EMPTY)
endif()
qrl_tool_test(langfile_init_not_a_template TOOL langfile ARGS init --lang ENU ${fixtures}/catalogue/Program.ENU
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*Program\\.ENU: not a template: its name must end in \\.lrc")
qrl_tool_test(langfile_init_truncated_template TOOL langfile ARGS init --lang ENU ${templates}/truncated.lrc
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*truncated\\.lrc: record at offset 38: truncated: ")
# --code-page makes the form texts of the .lrc those of that code page (the test runs under 1251).
qrl_tool_test(langfile_init_other_code_page TOOL langfile ARGS init --lang ENU --code-page 1252 ${program_templates}
  EXIT 0 STDOUT "MATCHES .*Property=\"Notes\\.Caption\" Source=\"Ñòðîêà%0D%0Aâòîðàÿ\".*" STDERR EMPTY)
qrl_tool_test(langfile_init_unsupported_code_page TOOL langfile ARGS init --lang ENU --code-page 1 ${program_templates}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: code page 1 is not supported: [^\n]*\n$")
function(langfile_usage_case name)
  qrl_tool_test(langfile_usage_${name} TOOL langfile ARGS ${ARGN} EXIT 2 STDOUT EMPTY STDERR "^usage: ")
endfunction()
langfile_usage_case(init_without_lang init ${program_templates})
langfile_usage_case(init_without_template init --lang ENU)
langfile_usage_case(init_force_without_output init --lang ENU --force ${program_templates})
langfile_usage_case(init_code_page_not_a_number init --lang ENU --code-page x1 ${program_templates})
langfile_usage_case(init_json init --lang ENU --json ${program_templates})
langfile_usage_case(init_two_languages init --lang ENU --lang RUS ${program_templates})
langfile_usage_case(init_output_without_name init --lang ENU ${program_templates} -o)
