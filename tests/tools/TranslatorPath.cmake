# The translator's path end to end, as a translator on Windows walks it: the program → extract →
# init → a translation (scripted: every text gets a prefix before its source) → check finds nothing →
# stats says 100 % → the file installed beside the program → the program, driven from outside, shows
# it. Then the program changes (a text changed, one added, in the form template) → update → stats
# shows the changed record needing review and the new one untranslated.
# Parameters: WINE_RUN, WITH_DISPLAY, DRIVER (uidriver), QUORLIN, LANGFILE, WORK (emptied first).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/bin" "${WORK}/templates" "${WORK}/Lang/DEU")
file(COPY "${QUORLIN}" DESTINATION "${WORK}/bin")
set(program "${WORK}/bin/Quorlin.exe")
set(templates "${WORK}/templates/Quorlin.lrc" "${WORK}/templates/Quorlin.lrs")
set(file "${WORK}/Quorlin.DEU")

# Runs langfile under Wine; the exit code must be `expected`; out holds what it printed.
function(langfile expected)
  execute_process(COMMAND "${WINE_RUN}" "${LANGFILE}" ${ARGN}
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc STREQUAL "${expected}")
    message(FATAL_ERROR "langfile ${ARGN}: exit ${rc}, expected ${expected}\n${stdout}${stderr}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
endfunction()

# The share of one kind in one section of `stats --json`.
function(share json section member var)
  string(JSON value GET "${json}" ${section} ${member})
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

langfile(0 extract --code-page 1251 -o "${WORK}/templates" "${program}")
langfile(0 init --lang DEU --code-page 1251 -o "${file}" ${templates})

# The translation: each empty text becomes the source's own escaped text with "DE " after its
# leading blanks, so that specifiers, line breaks and blanks at the ends stay as the source has them.
file(READ "${file}" content)
string(REGEX REPLACE "Source=\"( *)([^\"]*)\"></(String|Property)>" "Source=\"\\1\\2\">\\1DE \\2</\\3>" content
  "${content}")
file(WRITE "${file}" "${content}")

langfile(0 check --code-page 1251 "${file}" ${templates})
if(NOT out STREQUAL "")
  message(FATAL_ERROR "langfile check found something in the translation:\n${out}")
endif()
langfile(0 stats --json --code-page 1251 "${file}" ${templates})
share("${out}" total translated_percent translated)
share("${out}" total records records)
if(NOT translated EQUAL 100 OR records LESS 40)
  message(FATAL_ERROR "stats after the translation:\n${out}")
endif()

# Installed beside the program, chosen from its menu: the driver compares every text of the window
# and the title with the file.
file(COPY "${file}" DESTINATION "${WORK}/Lang/DEU")
string(REPLACE "/" "\\" exe "Z:${program}")
execute_process(COMMAND sh "${WITH_DISPLAY}" "${WINE_RUN}" "${DRIVER}" picker "${exe}"
  OUTPUT_VARIABLE shown ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 150)
if(NOT rc STREQUAL "0" OR shown MATCHES "(^|\n)FAIL" OR NOT shown MATCHES "DEU: chosen from the menu")
  message(FATAL_ERROR "Quorlin with the translation: exit ${rc}\n${shown}${errors}")
endif()

# The program changes: the language button's text is reworded, a new text joins the window.
# The template is 8-bit text, which CMake's strings do not take as it stands: it is edited as hex.
function(hex text var)
  string(HEX "${text}" value)
  set(${var} "${value}" PARENT_SCOPE)
endfunction()
file(READ "${WORK}/templates/Quorlin.lrc" forms HEX)
hex("\tLanguagesBTN.Caption\t" key)
string(FIND "${forms}" "${key}" at)
math(EXPR odd "${at} % 2")
if(at LESS 0 OR odd)
  message(FATAL_ERROR "the form template has no LanguagesBTN.Caption record")
endif()
string(SUBSTRING "${forms}" 0 ${at} changed)
string(SUBSTRING "${forms}" ${at} -1 rest)
string(FIND "${rest}" "0d0a" end) # the first CR LF after the key ends the record: its text is ASCII-free
string(SUBSTRING "${rest}" ${end} -1 rest)
hex("\tLanguagesBTN.Caption\t9\tLanguages" record)
hex("TMAINFORM\tHelpBTN.Caption\t4\tHelp\r\n" added)
string(APPEND changed "${record}" "${rest}" "${added}")
string(LENGTH "${changed}" length)
math(EXPR last "${length} - 2")
set(bytes "")
foreach(i RANGE 0 ${last} 2)
  string(SUBSTRING "${changed}" ${i} 2 byte)
  math(EXPR code "0x${byte}")
  string(ASCII ${code} char)
  string(APPEND bytes "${char}")
endforeach()
file(WRITE "${WORK}/templates/Quorlin.lrc" "${bytes}")

langfile(0 update --json --code-page 1251 "${file}" ${templates})
foreach(pair "kept;${records}-1" "changed;1" "new;1" "obsolete;0")
  list(GET pair 0 member)
  list(GET pair 1 count)
  math(EXPR count "${count}")
  string(JSON value GET "${out}" ${member})
  if(NOT value EQUAL count)
    message(FATAL_ERROR "update: ${member} is ${value}, not ${count}:\n${out}")
  endif()
endforeach()
if(NOT EXISTS "${file}~")
  message(FATAL_ERROR "update kept no backup of the file")
endif()
langfile(0 stats --json --code-page 1251 "${file}" ${templates})
share("${out}" forms needs_review review)
share("${out}" forms untranslated untranslated)
share("${out}" strings translated_percent strings)
if(NOT review EQUAL 1 OR NOT untranslated EQUAL 1 OR NOT strings EQUAL 100)
  message(FATAL_ERROR "stats after the update:\n${out}")
endif()
message("the translation shown by Quorlin; after the change: 1 to review, 1 new")
