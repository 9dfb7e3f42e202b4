# A program built on the framework:
#
#   quorlin_program(TARGET target [STRINGS table] [FORMS form.frm...] [MANIFEST] [UTF8])
#
# gives the executable target its string table (the tables of everything it links, and its own
# STRINGS table: QuorlinStringTables.cmake), compiles its FORMS into it (QuorlinForms.cmake) and, on
# Windows, links it statically (one executable, no run-time DLL beside it). MANIFEST embeds an
# application manifest; UTF8 embeds one that makes UTF-8 the program's ANSI code page, so that its
# 8-bit texts, and with them every language, are UTF-8 (Windows 10 1903 and later, Wine 8).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/QuorlinStringTables.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QuorlinForms.cmake)

function(quorlin_program)
  cmake_parse_arguments(ARG "MANIFEST;UTF8" "TARGET;STRINGS" "FORMS" ${ARGN})
  if(NOT ARG_TARGET)
    message(FATAL_ERROR "quorlin_program: TARGET is required")
  endif()
  if(ARG_STRINGS)
    quorlin_string_table(TARGET ${ARG_TARGET} TABLE ${ARG_STRINGS})
  endif()
  quorlin_gather_string_tables(TARGET ${ARG_TARGET})
  if(ARG_FORMS)
    quorlin_add_forms(TARGET ${ARG_TARGET} FORMS ${ARG_FORMS})
  endif()
  if(NOT WIN32)
    return()
  endif()
  target_link_options(${ARG_TARGET} PRIVATE -static -static-libgcc -static-libstdc++)
  if(ARG_UTF8)
    quorlin_add_manifest(TARGET ${ARG_TARGET} UTF8)
  elseif(ARG_MANIFEST)
    quorlin_add_manifest(TARGET ${ARG_TARGET})
  endif()
endfunction()

# The application manifest alone: quorlin_add_manifest(TARGET target [UTF8]) (Windows only).
function(quorlin_add_manifest)
  cmake_parse_arguments(ARG "UTF8" "TARGET" "" ${ARGN})
  set(QUORLIN_MANIFEST_NAME ${ARG_TARGET})
  if(ARG_UTF8)
    set(QUORLIN_MANIFEST_SETTINGS "
  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">
    <windowsSettings>
      <activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>
    </windowsSettings>
  </application>")
  else()
    set(QUORLIN_MANIFEST_SETTINGS "")
  endif()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}.manifest)
  # Beside this file, found from the function: a variable set when the file is included would be seen
  # only in the directory that included it first.
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QuorlinManifest.xml.in ${manifest} @ONLY)
  # Resource 1 of type 24: the manifest that the loader reads when it creates the process.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}-manifest.rc
    CONTENT "1 24 \"${manifest}\"\n")
  target_sources(${ARG_TARGET} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}-manifest.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}-manifest.rc PROPERTIES
    OBJECT_DEPENDS ${manifest})
endfunction()
