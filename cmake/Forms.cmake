# The form compiler of this build (quorlin_add_forms: QuorlinForms.cmake). It always runs on the
# build machine. The Windows build is a cross build, so there formc is built a second time, by the
# host compiler, as a project of its own (tools/formc builds standalone).
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(QUORLIN_FORMC ${CMAKE_BINARY_DIR}/formc-host/formc)
  ExternalProject_Add(formc_host
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/formc
    BINARY_DIR ${CMAKE_BINARY_DIR}/formc-host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
    BUILD_COMMAND ${CMAKE_COMMAND} --build . --target formc
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${QUORLIN_FORMC})
  set(QUORLIN_FORMC_DEPENDS formc_host ${QUORLIN_FORMC})
else()
  set(QUORLIN_FORMC formc)
  set(QUORLIN_FORMC_DEPENDS formc)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/QuorlinForms.cmake)
