# Compiled forms: quorlin_add_forms(TARGET target FORMS a.frm b.frm ...) compiles each text definition
# at build time with the form compiler and embeds the result in the executable as an RCDATA resource
# named after its root object's class in capitals (TMainForm gives TMAINFORM). On Windows the
# compiler writes a resource script that the executable's resources take in; natively it writes a
# C++ source that adds the bytes to the program's in-memory module (os::AddResource). Each form's
# files are named after its definition's file, so the definitions of one target need distinct file
# names.
#
# The form compiler runs on the build machine: QUORLIN_FORMC names it, and QUORLIN_FORMC_DEPENDS what
# a form's compilation waits for (the compiler's target when the same build makes it).
include_guard(GLOBAL)

function(quorlin_add_forms)
  cmake_parse_arguments(ARG "" "TARGET" "FORMS" ${ARGN})
  if(NOT QUORLIN_FORMC)
    message(FATAL_ERROR "quorlin_add_forms: QUORLIN_FORMC does not name the form compiler")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}-forms)
  foreach(form ${ARG_FORMS})
    get_filename_component(input ${form} ABSOLUTE)
    get_filename_component(stem ${form} NAME_WE)
    set(binary ${dir}/${stem}.bin)
    if(WIN32)
      set(wrapper ${dir}/${stem}.rc)
      set(option --rc)
    else()
      set(wrapper ${dir}/${stem}.cpp)
      set(option --cpp)
    endif()
    add_custom_command(OUTPUT ${binary} ${wrapper}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${QUORLIN_FORMC} ${input} ${binary} ${option} ${wrapper}
      DEPENDS ${input} ${QUORLIN_FORMC_DEPENDS}
      COMMENT "Compiling the form ${form}"
      VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE ${wrapper})
    if(WIN32)
      # The resource compiler's dependency scan does not see the file that the script names.
      set_source_files_properties(${wrapper} PROPERTIES OBJECT_DEPENDS ${binary})
    endif()
  endforeach()
endfunction()
