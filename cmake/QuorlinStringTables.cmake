# Resource-string tables. A table is a file of lines RES_STRING(Name, Id, "text") (see
# docs/localising-a-program.md); each library declares the table of the messages it raises, and each
# program its own. Every executable gets the tables of everything it links, gathered into one
# STRINGTABLE (Windows) or one in-memory string table (natively), both made from the same files by
# the C preprocessor, so the two cannot drift apart. Two tables of one executable that use the same
# identifier fail with an error naming both entries.
#
#   quorlin_string_table(TARGET target TABLE file)
#       TABLE is the string table of TARGET: of a library, for every executable that links it; of an
#       executable, its own.
#   quorlin_gather_string_tables(TARGET executable)
#       Gives the executable the tables of its link closure, once every target is known (at the end
#       of the top-level directory).
include_guard(GLOBAL)

function(quorlin_string_table)
  cmake_parse_arguments(ARG "" "TARGET;TABLE" "" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_TABLE)
    message(FATAL_ERROR "quorlin_string_table: TARGET and TABLE are required")
  endif()
  get_filename_component(table "${ARG_TABLE}" ABSOLUTE)
  set_property(TARGET ${ARG_TARGET} APPEND PROPERTY QUORLIN_STRING_TABLES "${table}")
endfunction()

function(quorlin_gather_string_tables)
  cmake_parse_arguments(ARG "" "TARGET" "" ${ARGN})
  get_target_property(done ${ARG_TARGET} QUORLIN_STRING_TABLES_GATHERED)
  if(done)
    return()
  endif()
  set_property(TARGET ${ARG_TARGET} PROPERTY QUORLIN_STRING_TABLES_GATHERED ON)
  # A deferred call's arguments are read when it runs: the values go in as they are now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL
    _quorlin_write_string_table [[${ARG_TARGET}]] [[${CMAKE_CURRENT_BINARY_DIR}]])")
endfunction()

# The tables of a target and of every target in its link closure, each once.
function(_quorlin_link_closure_tables target out_var)
  set(queue ${target})
  set(seen "")
  set(tables "")
  while(queue)
    list(POP_FRONT queue item)
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(own ${item} QUORLIN_STRING_TABLES)
    if(own)
      list(APPEND tables ${own})
    endif()
    set(links "")
    get_target_property(imported ${item} IMPORTED)
    get_target_property(type ${item} TYPE)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # A static library's private dependencies are linked all the same.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      # Links made from another directory carry its scope: "name::@(id)".
      string(REGEX REPLACE "::@\\(.*\\)$" "" link "${link}")
      if(link AND TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  # The tables of the libraries below first, so that an entry of a program or of a layer above is
  # the one reported as the second use of an identifier.
  list(REVERSE tables)
  list(REMOVE_DUPLICATES tables)
  set(${out_var} ${tables} PARENT_SCOPE)
endfunction()

# One diagnostic of the check below, counted in its variable errors.
macro(_quorlin_table_error where text)
  message(NOTICE "${where}: error: ${text}")
  math(EXPR errors "${errors} + 1")
endmacro()

# Checks the tables' entries: each line RES_STRING(Name, Id, ...) with an identifier from 1 to
# 65535, no identifier and no name twice. Prints GNU-style diagnostics and fails on any.
function(_quorlin_check_string_tables target)
  set(errors 0)
  foreach(table IN LISTS ARGN)
    if(NOT EXISTS "${table}")
      _quorlin_table_error("${table}" "no such string table (of ${target})")
      continue()
    endif()
    file(READ "${table}" content)
    # Only the start of each line matters here; the texts may hold list separators of CMake.
    string(REPLACE ";" "," content "${content}")
    string(REPLACE "[" "(" content "${content}")
    string(REPLACE "]" ")" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^RES_STRING")
        continue()
      endif()
      if(NOT line MATCHES "^RES_STRING\\(([A-Za-z_][A-Za-z0-9_]*), *([0-9]+),")
        _quorlin_table_error("${table}:${number}:1" "not an entry RES_STRING(Name, Id, \"text\")")
        continue()
      endif()
      set(name ${CMAKE_MATCH_1})
      set(id ${CMAKE_MATCH_2})
      set(here "${table}:${number}:1")
      if(id LESS 1 OR id GREATER 65535)
        _quorlin_table_error("${here}" "the identifier ${id} of ${name} is not in the range 1 to 65535")
      elseif(DEFINED _quorlin_id_${id})
        _quorlin_table_error("${here}" "the identifier ${id} of ${name} is already used by ${_quorlin_id_${id}}")
      else()
        set(_quorlin_id_${id} "${name} (${here})")
      endif()
      if(DEFINED _quorlin_name_${name})
        _quorlin_table_error("${here}" "the name ${name} is already used by ${_quorlin_name_${name}}")
      else()
        set(_quorlin_name_${name} "the entry at ${here}")
      endif()
    endforeach()
  endforeach()
  if(errors GREATER 0)
    message(FATAL_ERROR "the string tables of ${target}: ${errors} error(s)")
  endif()
endfunction()

function(_quorlin_write_string_table target binary_dir)
  _quorlin_link_closure_tables(${target} tables)
  _quorlin_check_string_tables(${target} ${tables})
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tables})
  if(WIN32 AND NOT tables)
    return() # the resource compiler refuses a script without resources
  endif()
  set(includes "")
  foreach(table IN LISTS tables)
    string(APPEND includes "#include \"${table}\"\n")
  endforeach()
  if(WIN32)
    set(file ${binary_dir}/${target}-strings.rc)
    string(CONCAT content "// The string table of ${target}, gathered from the tables of what it links.\n"
      "#pragma code_page(65001)\n#define RES_STRING(name, id, text) id, text\n"
      "STRINGTABLE\nBEGIN\n${includes}END\n")
  else()
    set(file ${binary_dir}/${target}-strings.cpp)
    string(CONCAT content "// The string table of ${target}, gathered from the tables of what it links.\n"
      "#include \"InProcModule.h\"\n\n")
    if(tables)
      string(APPEND content "namespace {\n\nconstexpr os::InProcStringEntry kStrings[] = {\n"
        "#define RES_STRING(name, id, text) {id, text},\n${includes}#undef RES_STRING\n};\n\n}\n\n"
        "constinit os::InProcModule os::ProgramModule{kStrings, sizeof kStrings / sizeof kStrings[0]};\n")
    else()
      string(APPEND content "constinit os::InProcModule os::ProgramModule{nullptr, 0};\n")
    endif()
  endif()
  # Rewritten only when it changes, so that a new configure run rebuilds nothing.
  file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
  target_sources(${target} PRIVATE ${file})
  if(WIN32)
    set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${tables}")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:-c65001>)
  endif()
endfunction()
