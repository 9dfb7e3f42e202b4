# Build rules shared by every target of the project.

include(${CMAKE_CURRENT_LIST_DIR}/QuorlinStringTables.cmake)

# Warnings as errors on our own code; the source paths that assertions report are relative to the
# project root.
function(qrl_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
endfunction()

function(qrl_add_library target)
  add_library(${target} STATIC ${ARGN})
  qrl_target_defaults(${target})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
endfunction()

# A library of the installed package (cmake/Package.cmake): exported as Quorlin::NAME, with the
# headers of its folder and its string table TABLE (quorlin_string_table) under include/quorlin/FOLDER.
function(qrl_package_library)
  cmake_parse_arguments(ARG "" "TARGET;NAME;TABLE" "" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(includes include/quorlin/${folder})
  set_target_properties(${ARG_TARGET} PROPERTIES EXPORT_NAME ${ARG_NAME} OUTPUT_NAME quorlin_${ARG_NAME})
  target_include_directories(${ARG_TARGET} PUBLIC $<INSTALL_INTERFACE:${includes}>)
  install(TARGETS ${ARG_TARGET} EXPORT QuorlinTargets ARCHIVE DESTINATION lib)
  set_property(GLOBAL APPEND PROPERTY QRL_PACKAGE_LIBRARIES ${ARG_NAME})
  if(ARG_TABLE)
    quorlin_string_table(TARGET ${ARG_TARGET} TABLE ${ARG_TABLE})
    get_filename_component(table ${ARG_TABLE} NAME)
    set_target_properties(${ARG_TARGET} PROPERTIES QUORLIN_INSTALLED_STRING_TABLES ${includes}/${table}
      EXPORT_PROPERTIES QUORLIN_INSTALLED_STRING_TABLES)
    install(FILES ${ARG_TABLE} DESTINATION ${includes})
  endif()
  # A folder's headers once, whichever of its libraries comes first.
  get_property(done GLOBAL PROPERTY QRL_PACKAGE_FOLDERS)
  if(NOT folder IN_LIST done)
    set_property(GLOBAL APPEND PROPERTY QRL_PACKAGE_FOLDERS ${folder})
    file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    install(FILES ${headers} DESTINATION ${includes})
  endif()
endfunction()

# An executable installed into bin/, without its debug information.
function(qrl_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
    \"\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${target}>\" COMMAND_ERROR_IS_FATAL ANY)")
endfunction()

# An executable of the project: it carries the string tables of what it links
# (QuorlinStringTables.cmake), and on Windows whatever .rc files are passed with RESOURCES.
function(qrl_add_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;RESOURCES" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(WIN32)
    list(APPEND sources ${ARG_RESOURCES})
  endif()
  add_executable(${target} ${sources})
  qrl_target_defaults(${target})
  quorlin_gather_string_tables(TARGET ${target})
endfunction()
