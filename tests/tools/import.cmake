# langfile import, and the round trips through export and import with gettext's and
# translate-toolkit's tools (tests/tools/ExchangeRoundTrip.cmake).
find_program(QRL_MSGFMT msgfmt)
find_program(QRL_MSGMERGE msgmerge)
find_program(QRL_XLIFF2PO xliff2po)
string(REPLACE ";" "^" exchange_template_args "${exchange_templates}")
foreach(round_trip po xliff mismatch)
  set(format ${round_trip})
  set(mismatch OFF)
  if(round_trip STREQUAL "mismatch")
    set(format po)
    set(mismatch ON)
  endif()
  add_test(NAME langfile_exchange_${round_trip} COMMAND ${CMAKE_COMMAND}
    "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" "-DTOOL=$<TARGET_FILE:langfile>"
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/exchange-${round_trip} -DFILE=${exchange}/Stale.ENU
    "-DTEMPLATES=${exchange_template_args}" -DFORMAT=${format} -DMISMATCH=${mismatch}
    -DMSGFMT=${QRL_MSGFMT} -DMSGMERGE=${QRL_MSGMERGE} -DXLIFF2PO=${QRL_XLIFF2PO}
    -DXLIFF2PO_EXPECTED=${expected}/exchange-xliff2po.po -DIMPORTED=${expected}/exchange-import.ENU
    -P ${CMAKE_CURRENT_SOURCE_DIR}/ExchangeRoundTrip.cmake)
  set_tests_properties(langfile_exchange_${round_trip} PROPERTIES ENVIRONMENT "LANG=ru_RU.UTF-8" TIMEOUT 300
    SKIP_REGULAR_EXPRESSION "skipped: [a-z0-9]+ is not installed")
endforeach()

# What import refuses, with the place of the fault.
qrl_tool_test(langfile_import_po_without_language TOOL langfile ARGS import ${exchange}/no-lang-id.po
  EXIT 1 STDOUT EMPTY
  STDERR "^langfile: [^\n]*no-lang-id\\.po:1:1: error: the header has no X-Lang-ID field: it carries the language file's header\n$")
qrl_tool_test(langfile_import_plural TOOL langfile ARGS import ${exchange}/plural.po
  EXIT 1 STDOUT EMPTY
  STDERR "^langfile: [^\n]*plural\\.po:10:1: error: plural messages are not supported")
qrl_tool_test(langfile_import_not_well_formed TOOL langfile ARGS import ${exchange}/unclosed.xlf
  EXIT 1 STDOUT EMPTY STDERR "^langfile: [^\n]*unclosed\\.xlf:2:1: error: XML syntax error at line 2, column 1: ")
# Markup is XLIFF whatever the name; a language file is none.
qrl_tool_test(langfile_import_not_xliff TOOL langfile ARGS import ${exchange}/language-file.xml
  EXIT 1 STDOUT EMPTY
  STDERR "^langfile: [^\n]*language-file\\.xml:2:1: error: not an XLIFF document: the root element must be <xliff>\n$")
qrl_tool_test(langfile_import_missing TOOL langfile ARGS import ${exchange}/none.po
  EXIT 1 STDOUT EMPTY STDERR "^langfile: Cannot open file \"[^\"]*none\\.po\"")
qrl_tool_test(langfile_import_to_stdout TOOL langfile ARGS import ${expected}/exchange.xlf
  EXIT 0 STDOUT ${expected}/exchange-import.ENU STDERR EMPTY)
qrl_tool_test(langfile_usage_import_two_documents TOOL langfile ARGS import ${expected}/exchange.po ${expected}/exchange.xlf
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
qrl_tool_test(langfile_usage_import_code_page TOOL langfile ARGS import --code-page 1251 ${expected}/exchange.po
  EXIT 2 STDOUT EMPTY STDERR "^usage: ")
