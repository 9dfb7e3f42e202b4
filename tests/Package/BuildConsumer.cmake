# Installs a build of the project into a prefix of a work folder, copies a consumer project there and
# configures and builds it against the prefix alone, as a team that adopts the package does.
#   BUILD      the build to install
#   SOURCE     the consumer project's folder, copied to WORK/src
#   WORK       the work folder (emptied first): WORK/prefix, WORK/src, WORK/build
#   TOOLCHAIN  for a Windows package: the toolchain file's path inside the prefix
#   OPTIONS    more options of the consumer's configuration, separated by "^"
#   FORBIDDEN  a path that nothing of the consumer's build may name (the project's source tree)
#   OBJDUMP    the object dumper of the package's executables, to see that they carry no debug
#              information
# Every step's output is shown when one fails.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()

run("the install" ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix")
file(COPY "${SOURCE}/" DESTINATION "${WORK}/src")
set(options -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_PREFIX_PATH=${WORK}/prefix")
if(TOOLCHAIN)
  list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${WORK}/prefix/${TOOLCHAIN}")
endif()
if(OPTIONS)
  string(REPLACE "^" ";" more "${OPTIONS}")
  list(APPEND options ${more})
endif()
run("the consumer's configuration" ${CMAKE_COMMAND} -S "${WORK}/src" -B "${WORK}/build" ${options})
run("the consumer's build" ${CMAKE_COMMAND} --build "${WORK}/build")

file(GLOB_RECURSE made "${WORK}/build/*.ninja" "${WORK}/build/CMakeCache.txt" "${WORK}/prefix/*.cmake")
foreach(file IN LISTS made)
  file(READ "${file}" content)
  string(FIND "${content}" "${FORBIDDEN}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${file} names the project's source tree ${FORBIDDEN}")
  endif()
endforeach()

file(GLOB programs "${WORK}/prefix/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${OBJDUMP} -h "${program}" OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0" OR sections MATCHES "\\.debug_info")
    message(FATAL_ERROR "${program} is installed with debug information (or cannot be read)")
  endif()
endforeach()
message("installed into ${WORK}/prefix, built ${WORK}/build")
