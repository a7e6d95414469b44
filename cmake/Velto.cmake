# velto_library(<name> [DEPS <targets...>] [SOURCES_GLOB_RECURSE])
# One static library per source folder: every .cpp/.c of the folder.
function(velto_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY VELTO_LIBRARIES ${name})
endfunction()

# velto_list_tests(<target> <labels> <extra properties>)
# Registers the executable's tests with ctest when ctest starts (after the build), one
# entry per test suite; suites matching VELTO_PER_TEST_SUITES get one entry per test.
function(velto_list_tests target labels serial)
  set(BIN "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(LIST "${CMAKE_CURRENT_BINARY_DIR}/${target}_list.cmake")
  set(LABELS "${labels}")
  set(SERIAL "${serial}")
  set(PER_TEST "${VELTO_PER_TEST_SUITES}")
  set(WORKDIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(ID "${target}")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VeltoTestList.cmake.in ${include_file} @ONLY)
  # A new include script must not reuse a list written by an older one.
  file(REMOVE "${LIST}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# velto_test_suite(<folder> LIBS <targets...> [THREADED <files...>] [SERIAL_THREADED])
# Every *_test.cpp in the folder becomes part of one executable; the files
# named under THREADED go into a second one labelled 'threads', which the
# thread-sanitizer build runs. SERIAL_THREADED runs that second one's tests
# alone: they listen to a real-time device that must not starve.
function(velto_test_suite folder)
  cmake_parse_arguments(ARG "SERIAL_THREADED" "" "LIBS;THREADED;DATA_DEPS" ${ARGN})
  string(REPLACE "/" "_" id ${folder})
  file(GLOB all_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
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
    target_link_libraries(${id}_tests PRIVATE ${ARG_LIBS} velto_test_support GTest::gmock)
    # Listing a large sanitized suite on a loaded machine can take longer than the default 5 s.
    velto_list_tests(${id}_tests "${id}" "")
  endif()
  if(threaded)
    add_executable(${id}_threaded_tests ${threaded})
    target_link_libraries(${id}_threaded_tests PRIVATE ${ARG_LIBS} velto_test_support GTest::gmock)
    set(serial)
    if(ARG_SERIAL_THREADED)
      set(serial "RUN_SERIAL TRUE")
    endif()
    velto_list_tests(${id}_threaded_tests threads "${serial}")
    add_dependencies(threaded_tests ${id}_threaded_tests)
  endif()
endfunction()
