cmake_minimum_required(VERSION 3.25)
# A translator's round trip through langfile export and import, with gettext's and
# translate-toolkit's tools on the way.
#   EMULATOR, TOOL   langfile and what runs it (Wine in the Windows build)
#   WORK             a folder of the test's own, made anew
#   FILE, TEMPLATES  the language file and the templates ("^" between them); the file is brought in
#                    line with the templates by langfile update first, so that langfile wrote it
#   IMPORTED         the language file that export and import make of it (keys as the templates
#                    spell them); a second round trip must give it again byte for byte
#   FORMAT           po or xliff
#   MSGFMT, MSGMERGE, XLIFF2PO
#                    the external tools; a test that needs one that is not installed is skipped
#   XLIFF2PO_EXPECTED the messages that xliff2po makes of the XLIFF document (after its header)
#   MISMATCH         ON: the PO's translation of string 65204 gets %s for its %d, which msgfmt
#                    --check must refuse, and langfile check the language file imported from it
string(REPLACE "^" ";" templates "${TEMPLATES}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs a command; its exit code must be expected (a number, or NONZERO). Leaves its output in
# out and err.
function(step expected)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE rc TIMEOUT 120)
  if((expected STREQUAL "NONZERO" AND rc EQUAL 0) OR (NOT expected STREQUAL "NONZERO" AND NOT rc STREQUAL expected))
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}: exit code ${rc}, expected ${expected}\n--- stdout ---\n${o}--- stderr ---\n${e}")
  endif()
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

function(expect_same_file actual expected)
  file(READ "${actual}" a HEX)
  file(READ "${expected}" b HEX)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${actual} differs from ${expected}")
  endif()
endfunction()

foreach(tool MSGFMT MSGMERGE XLIFF2PO)
  if(("${FORMAT}" STREQUAL "po" AND tool MATCHES "^MSG") OR ("${FORMAT}" STREQUAL "xliff" AND tool STREQUAL "XLIFF2PO"))
    if(NOT ${tool})
      string(TOLOWER ${tool} name)
      message("skipped: ${name} is not installed (scripts/setup.sh installs it)")
      return()
    endif()
  endif()
endforeach()

set(lang "${WORK}/Program.ENU")
file(COPY_FILE "${FILE}" "${lang}")
step(0 ${EMULATOR} ${TOOL} update ${lang} ${templates})
set(document "${WORK}/Program.${FORMAT}")
step(0 ${EMULATOR} ${TOOL} export --format ${FORMAT} -o ${document} ${lang} ${templates})
if(NOT MISMATCH)
  set(first "${WORK}/first.ENU")
  step(0 ${EMULATOR} ${TOOL} import -o ${first} ${document})
  expect_same_file("${first}" "${IMPORTED}")
  set(document "${WORK}/again.${FORMAT}")
  step(0 ${EMULATOR} ${TOOL} export --format ${FORMAT} -o ${document} ${first} ${templates})
endif()

if(FORMAT STREQUAL "po")
  if(MISMATCH)
    file(READ "${document}" po)
    string(REPLACE "\"System Error.  Code: %d.\\n\"" "\"System Error.  Code: %s.\\n\"" edited "${po}")
    if(edited STREQUAL po)
      message(FATAL_ERROR "the translation of 65204 is not in ${document}")
    endif()
    file(WRITE "${document}" "${edited}")
    step(NONZERO ${MSGFMT} --check -o ${WORK}/Program.mo ${document})
    if(NOT err MATCHES "format specifications in 'msgid' and 'msgstr' for argument 1 are not the same")
      message(FATAL_ERROR "msgfmt --check did not name the format mismatch:\n${err}")
    endif()
    step(0 ${EMULATOR} ${TOOL} import -o ${WORK}/mismatch.ENU ${document})
    step(0 ${EMULATOR} ${TOOL} check ${lang} ${templates})
    step(1 ${EMULATOR} ${TOOL} check ${WORK}/mismatch.ENU ${templates})
    if(NOT "${out}${err}" MATCHES "mismatch\\.ENU:[0-9]+:[0-9]+: error: [^\n]*%")
      message(FATAL_ERROR "langfile check did not name the format mismatch:\n${out}${err}")
    endif()
    return()
  endif()
  step(0 ${MSGFMT} --check -o ${WORK}/Program.mo ${document})
  # The translations merged into the messages of a file that has none, as a translator brings a
  # PO file in line with a new template.
  step(0 ${EMULATOR} ${TOOL} init --lang ENU -o ${WORK}/empty.ENU ${templates})
  step(0 ${EMULATOR} ${TOOL} export --format po -o ${WORK}/Program.pot ${WORK}/empty.ENU ${templates})
  step(0 ${MSGMERGE} --quiet -o ${WORK}/merged.po ${document} ${WORK}/Program.pot)
  set(document "${WORK}/merged.po")
else()
  step(0 ${XLIFF2PO} --progress=none ${document} ${WORK}/xliff2po.po)
  file(READ "${WORK}/xliff2po.po" converted)
  # The header holds the time of the conversion; the messages follow it.
  string(FIND "${converted}" "\n\n" end)
  math(EXPR end "${end} + 2")
  string(SUBSTRING "${converted}" ${end} -1 messages)
  file(READ "${XLIFF2PO_EXPECTED}" expected)
  if(NOT messages STREQUAL expected)
    file(WRITE "${WORK}/xliff2po-messages.po" "${messages}")
    message(FATAL_ERROR "xliff2po's messages (${WORK}/xliff2po-messages.po) differ from ${XLIFF2PO_EXPECTED}")
  endif()
endif()

step(0 ${EMULATOR} ${TOOL} import -o ${WORK}/back.ENU ${document})
expect_same_file("${WORK}/back.ENU" "${first}")
