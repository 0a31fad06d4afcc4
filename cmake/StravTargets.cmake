# How the project's targets are made: one place for the compiler options every object of ours is
# built with, and for the rule that a library exports its own folder's headers and nothing else.

# Single-precision results must be bit-exact: no fused multiply-add, no fast-math. The warnings are
# those our own code is kept clean of; third-party headers come in as system headers.
add_library(strav_options INTERFACE)
target_compile_options(strav_options INTERFACE
  -ffp-contract=off -fno-fast-math
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>  # g++ 12 at -O3: false overlaps in std::string (GCC bug 105329)
  # The console goes into the front-end modules as position-independent code; nothing of ours is
  # ever interposed, so g++ may still inline and call directly within it.
  $<$<CXX_COMPILER_ID:GNU>:-fno-semantic-interposition>
  $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>  # as g++ reads -Wconversion in C++
  $<$<BOOL:${STRAV_WERROR}>:-Werror>)
# The standard library checks its own preconditions (indexes, empty containers) in Debug builds.
target_compile_definitions(strav_options INTERFACE $<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

# strav_export_folder(TARGET FOLDER): TARGET and what links it see FOLDER's headers as
# "<path of FOLDER>/name.h", and no other folder of the source tree. Each target gets an include
# root of its own in the build tree holding one link to its folder.
function(strav_export_folder target folder)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${relative} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${relative} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# strav_library(NAME SOURCES... [DEPENDS targets...] [PRIVATE targets...]): a static library of
# the current folder; DEPENDS are the layers its headers include, PRIVATE those only its sources do.
function(strav_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  strav_export_folder(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE strav_options ${ARG_PRIVATE})
endfunction()

# strav_executable(NAME SOURCES... [LIBS targets...]): a program of ours.
function(strav_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE strav_options ${ARG_LIBS})
endfunction()

# strav_add_test(NAME SOURCES... LIBS ...): one GoogleTest binary registered with CTest, its cases
# labelled STRAV_TEST_LABEL (unit when unset).
function(strav_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  strav_executable(${name} SOURCES ${ARG_SOURCES}
    LIBS ${ARG_LIBS} strav_test_support GTest::gtest GTest::gtest_main)
  if(NOT STRAV_TEST_LABEL)
    set(STRAV_TEST_LABEL unit)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 30
    PROPERTIES LABELS ${STRAV_TEST_LABEL})
endfunction()
