# langfile export: a language file against the program's templates as PO and as XLIFF. Stale.ENU
# was translated against an older program: one source changed, a record is new, one is gone, a key
# has two entries, a form key is written in other letters.
set(exchange ${fixtures}/exchange)
set(exchange_templates ${exchange}/Program.lrs ${exchange}/Program.lrc)
qrl_tool_test(langfile_export_po TOOL langfile ARGS export --format po ${exchange}/Stale.ENU ${exchange_templates}
  EXIT 0 STDOUT ${expected}/exchange.po STDERR EMPTY)
qrl_tool_test(langfile_export_xliff TOOL langfile
  ARGS export --source-lang RUS --format xliff ${exchange}/Stale.ENU ${exchange_templates}
  EXIT 0 STDOUT ${expected}/exchange.xlf STDERR EMPTY)

qrl_tool_test(langfile_export_unknown_source_language TOOL langfile
  ARGS export --format po --source-lang XYZ ${exchange}/Stale.ENU ${exchange_templates}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: unknown language abbreviation \"XYZ\"")
qrl_tool_test(langfile_export_missing_template TOOL langfile
  ARGS export --format po ${exchange}/Stale.ENU ${exchange}/none.lrs
  EXIT 1 STDOUT EMPTY STDERR "^langfile: Cannot open file \"[^\"]*none\\.lrs\"")
qrl_tool_test(langfile_export_not_xml TOOL langfile ARGS export --format xliff ${fixtures}/not-xml.ENU ${exchange_templates}
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*not-xml\\.ENU:3:[0-9]+: error: XML syntax error")
qrl_tool_test(langfile_usage_export_without_format TOOL langfile ARGS export ${exchange}/Stale.ENU ${exchange_templates}
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
qrl_tool_test(langfile_usage_export_unknown_format TOOL langfile
  ARGS export --format mo ${exchange}/Stale.ENU ${exchange_templates}
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
qrl_tool_test(langfile_usage_export_without_template TOOL langfile ARGS export --format po ${exchange}/Stale.ENU
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
qrl_tool_test(langfile_usage_export_json TOOL langfile
  ARGS export --format po --json ${exchange}/Stale.ENU ${exchange_templates}
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
qrl_tool_test(langfile_usage_export_output_without_name TOOL langfile
  ARGS export --format po ${exchange}/Stale.ENU ${exchange_templates} -o
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
