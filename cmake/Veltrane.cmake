# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the modules' CMakeLists.

# Headers are included by their path from src ("shell/store/registry.h").
# Every library links this root PUBLIC: its headers are found through it by
# whoever includes them.
add_library(veltrane_source_root INTERFACE)
target_include_directories(veltrane_source_root INTERFACE ${PROJECT_SOURCE_DIR}/src)

# The warnings our own code is compiled with, errors under VELTRANE_WERROR.
# Linked PRIVATE by each target, so they never reach another target's flags.
add_library(veltrane_warnings INTERFACE)
target_compile_options(veltrane_warnings INTERFACE -Wall -Wextra -Wshadow $<$<BOOL:${VELTRANE_WERROR}>:-Werror>)

# veltrane_add_library(NAME source...): one static library of ours. Its links
# go with it: PUBLIC what its headers include, PRIVATE what only its sources
# do. A library with a Q_OBJECT class turns AUTOMOC on for itself.
function(veltrane_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC veltrane_source_root PRIVATE veltrane_warnings)
endfunction()

# veltrane_add_executable(NAME source...): one program, tool or test binary.
function(veltrane_add_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE veltrane_warnings)
endfunction()

# veltrane_add_gtest(NAME source... LIBS lib...): one test binary, one ctest
# entry. GUI tests run on Qt's offscreen platform, so no display is needed.
function(veltrane_add_gtest name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  veltrane_add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 600)
endfunction()

# veltrane_add_benchmark(NAME source... LIBS lib...)
function(veltrane_add_benchmark name)
  if(NOT VELTRANE_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  veltrane_add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endfunction()

# veltrane_add_fuzzer(NAME source... LIBS lib... CORPUS dir)
# With VELTRANE_FUZZ (clang) a libFuzzer binary; otherwise the same entry
# point behind a small driver that replays the seed corpus as a ctest.
add_custom_target(fuzzers)
function(veltrane_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "LIBS" ${ARGN})
  veltrane_add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(fuzzers ${name})
  if(VELTRANE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(ARG_CORPUS)
      add_test(NAME ${name}_replay COMMAND ${name} ${ARG_CORPUS})
    endif()
  endif()
endfunction()

# The modules are listed, not searched for; this check closes the other
# door. Every folder under src, apps, tests, bench and fuzz that has a
# CMakeLists.txt is a module, and one that no add_subdirectory lists (a
# module merged in beside the lists, say) stops the configuration instead of
# being left out without a word. A top folder that the options leave out
# (tests, bench, fuzz) is not looked into. Call it last, from the top.
function(veltrane_check_every_module_listed)
  set(added ${CMAKE_SOURCE_DIR})
  set(queue ${CMAKE_SOURCE_DIR})
  while(queue)
    list(POP_FRONT queue dir)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND added ${children})
    list(APPEND queue ${children})
  endwhile()
  set(missing)
  foreach(top src apps tests bench fuzz)
    if(top MATCHES "^(tests|bench|fuzz)$" AND NOT ${CMAKE_SOURCE_DIR}/${top} IN_LIST added)
      continue()
    endif()
    file(GLOB_RECURSE lists ${CMAKE_SOURCE_DIR}/${top}/CMakeLists.txt)
    foreach(list_file ${lists})
      get_filename_component(dir ${list_file} DIRECTORY)
      if(NOT dir IN_LIST added)
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${dir})
        list(APPEND missing ${relative})
      endif()
    endforeach()
  endforeach()
  if(missing)
    list(JOIN missing ", " names)
    message(FATAL_ERROR "Modules that no add_subdirectory lists: ${names}. List each where its siblings are.")
  endif()
endfunction()
