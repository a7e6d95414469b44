# velto_library(<name> [DEPS <targets...>] [PRIVATE_DEPS <targets...>] [SUBFOLDERS <folders...>])
# One static library per source folder: every .cpp/.c of the folder, and of the subfolders
# named (a library that spans one folder per subsystem, as game/ does).
function(velto_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SUBFOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(sub IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.c)
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${patterns})
  # Objects go into the archive ordered by file name, whatever their folder, so that moving
  # a file between a library's folders leaves the link, and the order in which classes
  # register at start-up, as it was.
  set(keyed)
  foreach(source IN LISTS found)
    get_filename_component(file_name ${source} NAME)
    list(APPEND keyed "${file_name}|${source}")
  endforeach()
  list(SORT keyed)
  set(sources)
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[^|]*\\|" "" source "${entry}")
    list(APPEND sources ${source})
  endforeach()
  add_library(${name} STATIC ${sources})
  if(VELTO_UNITY_LIBRARIES)
    velto_unity(${name} ${VELTO_UNITY_BATCH})
  endif()
  if(VELTO_LIBRARY_PCH)
    _velto_pch(${name} velto_library_pch_headers ${VELTO_PCH_HEADERS})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY VELTO_LIBRARIES ${name})
endfunction()

# velto_unity(<target> <batch size>): the target's sources compiled in batches (VELTO_UNITY).
function(velto_unity target batch)
  if(VELTO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# The standard and third-party headers that most files of every layer include: precompiled once
# for all the libraries (VELTO_LIBRARY_PCH) and once for all the suites (VELTO_TEST_PCH), not
# parsed again in each of their units. Only headers from outside the project, so that a file that forgets to
# include one of the project's headers still fails where there is no precompiled header.
set(VELTO_PCH_HEADERS <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <map> <memory>
  <mutex> <set> <string> <string_view> <unordered_map> <utility> <vector>
  <sparsehash/dense_hash_map> <sparsehash/dense_hash_set>)

# _velto_pch_options(<target>): ccache caches the units that use a precompiled header only
# when told that the header's macros and time stamps may be taken as they are.
function(_velto_pch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
  endif()
  if(CCACHE_PROGRAM AND VELTO_ENV_PROGRAM)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${VELTO_ENV_PROGRAM} CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  endif()
endfunction()

# _velto_pch(<target> <holder> <headers...>): the target's C++ units use the headers as
# precompiled once for the whole tree in <holder>, a library of no code made at the first
# call: every library (and every suite) compiles with the same options, so one header serves
# them all instead of one built for each.
function(_velto_pch target holder)
  if(NOT TARGET ${holder})
    set(source ${PROJECT_BINARY_DIR}/${holder}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The target of the precompiled headers: no code of its own.\n")
    add_library(${holder} STATIC ${source})
    set(headers)
    foreach(header IN LISTS ARGN)
      list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    target_precompile_headers(${holder} PRIVATE ${headers})
    _velto_pch_options(${holder})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  _velto_pch_options(${target})
endfunction()

# velto_test_pch(<target>): GoogleTest's and GoogleMock's headers, with the common ones, parsed
# once for the suites (VELTO_TEST_PCH), with their options (GoogleTest's definitions, the
# tests' debug info).
function(velto_test_pch target)
  if(VELTO_TEST_PCH)
    if(NOT TARGET velto_test_pch_headers)
      _velto_pch(${target} velto_test_pch_headers <gtest/gtest.h> <gmock/gmock.h> ${VELTO_PCH_HEADERS})
      target_link_libraries(velto_test_pch_headers PRIVATE GTest::gmock)
      velto_test_debug_info(velto_test_pch_headers)
    else()
      _velto_pch(${target} velto_test_pch_headers)
    endif()
  endif()
endfunction()

# velto_test_debug_info(<target> [SUITE]): test code keeps only line tables in the debug tree
# (VELTO_TEST_LINE_TABLES): every frame of it a sanitizer or a debugger prints still has its
# file and line, but not the variables, whose types cost a tenth of a suite's compile. A
# suite's own test files (SUITE) keep none: the line tables cost a tenth to a quarter of their
# compile again, their frames are still named by function (and by the batch, not the file and
# line), and a failed assertion prints its own file and line. VELTO_SUITE_LINE_TABLES keeps
# theirs, as the tsan preset does for its race reports. Test code is checked by
# AddressSanitizer, and by UBSan only with VELTO_TEST_UBSAN.
function(velto_test_debug_info target)
  cmake_parse_arguments(ARG "SUITE" "" "" ${ARGN})
  if(VELTO_TEST_LINE_TABLES AND ARG_SUITE AND NOT VELTO_SUITE_LINE_TABLES)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g0>)
  elseif(VELTO_TEST_LINE_TABLES)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-gline-tables-only>)
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g>)
  endif()
  if(VELTO_SANITIZE STREQUAL "address" AND NOT VELTO_TEST_UBSAN)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
  # GCC reads an assertion macro under an if without braces as a dangling else, and a test
  # file batched into a unit as a header whose fixtures in an anonymous namespace leak out:
  # neither is so in the source as written.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-dangling-else -Wno-subobject-linkage)
  endif()
endfunction()

# velto_compile_alone(<files...>): files of this folder's suite or library that keep a unit
# of their own, because a file-local name of theirs is also one of another file's (see
# scripts/check_unity.py; renaming the name is the better fix where it is simple), or because
# batching them changes the order in which their classes register at start-up, which a saved
# game's bytes follow.
# VELTO_JOIN_ALONE puts them back into their units, so that scripts/check_unity.py sees them.
function(velto_compile_alone)
  if(NOT VELTO_JOIN_ALONE)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# velto_optimize_in_debug(<files...>): pixel loops of this folder that every demo and puzzle
# test runs over whole pictures (decoding, channel swaps, glyph pages, read-backs), and the paths
# every frame or scene switch takes (drawing, reading and writing scenes). Unoptimised
# they cost the sanitized suites a large share of their time; optimised they are still checked
# by the sanitizers. Each compiles alone and without the precompiled header, as options of its
# own keep a file out of a batch and off a header built with other ones.
function(velto_optimize_in_debug)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-O2" SKIP_UNITY_BUILD_INCLUSION ON
      SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# velto_list_tests(<target> <labels> <extra properties>)
# Registers the executable's tests with ctest when ctest starts (after the build), one
# entry per test suite; suites matching VELTO_PER_TEST_SUITES get one entry per test, and
# those matching VELTO_SHARED_PROCESS_SUITES one entry per few tests of theirs.
function(velto_list_tests target labels serial)
  set(BIN "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(LIST "${CMAKE_CURRENT_BINARY_DIR}/${target}_list.cmake")
  set(LABELS "${labels}")
  set(SERIAL "${serial}")
  set(PER_TEST "${VELTO_PER_TEST_SUITES}")
  set(SHARED "${VELTO_SHARED_PROCESS_SUITES}")
  set(OWN "${VELTO_OWN_ENTRY_SUITES}")
  set(LONG "${VELTO_LONG_CASES}")
  set(WORKDIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(REPORTS "${CMAKE_BINARY_DIR}/test-reports")
  set(ID "${target}")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VeltoTestList.cmake.in ${include_file} @ONLY)
  # A new include script must not reuse a list written by an older one.
  file(REMOVE "${LIST}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# velto_test_suite(<folder> LIBS <targets...> [SUBFOLDERS <folders...>] [THREADED <files...>]
#                  [THREADED_LIBS <targets...>] [SERIAL_THREADED])
# Every *_test.cpp in the folder (and in the subfolders named) becomes part of one executable; the files
# named under THREADED go into a second one labelled 'threads', which the
# thread-sanitizer build runs. SERIAL_THREADED runs that second one's tests
# alone: they listen to a real-time device that must not starve. THREADED_LIBS, when given,
# links the second one with fewer libraries than the first, so that the tsan tree does not
# build the layers above what its threaded files use.
function(velto_test_suite folder)
  cmake_parse_arguments(ARG "SERIAL_THREADED" "" "LIBS;THREADED;THREADED_LIBS;DATA_DEPS;SUBFOLDERS" ${ARGN})
  string(REPLACE "/" "_" id ${folder})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(sub IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*_test.cpp)
  endforeach()
  file(GLOB all_tests CONFIGURE_DEPENDS ${patterns})
  set(threaded)
  foreach(f IN LISTS ARG_THREADED)
    list(APPEND threaded ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set(plain ${all_tests})
  if(threaded)
    list(REMOVE_ITEM plain ${threaded})
  endif()
  if(plain AND NOT VELTO_THREADED_TESTS_ONLY)
    add_executable(${id}_tests ${plain})
    velto_unity(${id}_tests ${VELTO_TEST_UNITY_BATCH})
    velto_test_pch(${id}_tests)
    velto_test_debug_info(${id}_tests SUITE)
    target_link_libraries(${id}_tests PRIVATE ${ARG_LIBS} velto_test_support GTest::gmock)
    # Listing a large sanitized suite on a loaded machine can take longer than the default 5 s.
    velto_list_tests(${id}_tests "${id}" "")
  endif()
  if(threaded)
    add_executable(${id}_threaded_tests ${threaded})
    velto_unity(${id}_threaded_tests ${VELTO_TEST_UNITY_BATCH})
    velto_test_pch(${id}_threaded_tests)
    velto_test_debug_info(${id}_threaded_tests SUITE)
    set(threaded_libs ${ARG_LIBS})
    if(ARG_THREADED_LIBS)
      set(threaded_libs ${ARG_THREADED_LIBS})
    endif()
    target_link_libraries(${id}_threaded_tests PRIVATE ${threaded_libs} velto_test_support GTest::gmock)
    set(serial)
    if(ARG_SERIAL_THREADED)
      set(serial "RUN_SERIAL TRUE")
    endif()
    velto_list_tests(${id}_threaded_tests threads "${serial}")
    add_dependencies(threaded_tests ${id}_threaded_tests)
  endif()
endfunction()
