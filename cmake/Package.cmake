# The installed package: `cmake --install` of a build gives a prefix that another project uses with
# find_package(Quorlin CONFIG REQUIRED) (docs/package.md):
#   include/quorlin/<folder>/   the headers and string tables of the package's libraries
#   lib/                        the static libraries, exported as Quorlin::<name>
#   lib/cmake/Quorlin/          the package configuration, its functions (QuorlinProgram.cmake and
#                               what it includes) and, for Windows, the MinGW-w64 toolchain file
#   bin/                        the form compiler for the build machine, langfile, Quorlin
include(CMakePackageConfigHelpers)

set(QRL_PACKAGE_DIR lib/cmake/Quorlin)
get_property(QUORLIN_PACKAGE_LIBRARIES GLOBAL PROPERTY QRL_PACKAGE_LIBRARIES)
set(QUORLIN_PACKAGE_WINDOWS ${WIN32})

install(EXPORT QuorlinTargets NAMESPACE Quorlin:: DESTINATION ${QRL_PACKAGE_DIR})
configure_package_config_file(cmake/QuorlinConfig.cmake.in ${CMAKE_BINARY_DIR}/QuorlinConfig.cmake
  INSTALL_DESTINATION ${QRL_PACKAGE_DIR})
# Before 1.0 a minor version may change what a program builds against.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QuorlinConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QuorlinConfig.cmake ${CMAKE_BINARY_DIR}/QuorlinConfigVersion.cmake
  cmake/QuorlinProgram.cmake cmake/QuorlinStringTables.cmake cmake/QuorlinForms.cmake
  cmake/QuorlinManifest.xml.in
  DESTINATION ${QRL_PACKAGE_DIR})
if(WIN32)
  install(FILES cmake/mingw-w64-x86_64.cmake DESTINATION ${QRL_PACKAGE_DIR})
endif()

# The form compiler runs on the build machine: natively the one of this build, in the Windows build
# the one built for the build machine beside it (cmake/Forms.cmake).
if(CMAKE_CROSSCOMPILING)
  install(PROGRAMS ${QUORLIN_FORMC} DESTINATION bin)
  find_program(QRL_HOST_STRIP strip REQUIRED)
  install(CODE "execute_process(COMMAND \"${QRL_HOST_STRIP}\" --strip-debug
    \"\${CMAKE_INSTALL_PREFIX}/bin/formc\" COMMAND_ERROR_IS_FATAL ANY)")
else()
  qrl_install_program(formc)
endif()
