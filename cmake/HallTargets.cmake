# Options for the project's own targets: warnings are errors here, not in dependencies.
function(hall_target_options target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Werror -Wno-missing-field-initializers>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Werror>)
  # GCC's flow warnings give false positives inside the standard library when sanitizers
  # instrument it; the normal build keeps them as errors.
  if(HALL_SANITIZE)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-uninitialized)
  endif()
endfunction()

# hall_library(name SOURCES ... DEPS ...): one static library per layer, included from src/.
function(hall_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  hall_target_options(${name})
  set_property(GLOBAL APPEND PROPERTY HALL_LIBRARIES ${name})
endfunction()

# The test programs share one precompiled header: GoogleTest and the standard headers they all
# pull in. Only headers that do not change with the project's code, so it is built once.
option(HALL_TEST_PCH "Test programs share a precompiled header" ON)
# With the standard headers precompiled, GCC's flow warnings no longer treat the standard
# library's inlined code as a system header's: std::string copying a string literal is then
# reported as out of bounds or overflowing (false positives), so they are off for the tests.
function(hall_test_pch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()
function(hall_test_pch)
  if(TARGET hall_test_pch)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/hall_test_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  add_library(hall_test_pch OBJECT ${source})
  target_link_libraries(hall_test_pch PRIVATE GTest::gtest GTest::gmock)
  hall_target_options(hall_test_pch)
  hall_test_pch_options(hall_test_pch)
  target_precompile_headers(hall_test_pch PRIVATE
    <gmock/gmock.h> <gtest/gtest.h>
    <algorithm> <chrono> <filesystem> <fstream> <functional> <map> <memory> <optional> <set>
    <sstream> <string> <thread> <unordered_map> <vector>)
endfunction()

# hall_test(name SOURCES ... DEPS ... LABELS ...): a GoogleTest program registered with CTest.
# Labels: "unit" (runs under ASan/UBSan too), "threaded" (runs under TSan too),
# "integration" (normal build only).
function(hall_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  hall_target_options(${name})
  if(HALL_TEST_PCH)
    hall_test_pch()
    target_precompile_headers(${name} REUSE_FROM hall_test_pch)
    hall_test_pch_options(${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "HALL_SOURCE_DIR=${PROJECT_SOURCE_DIR};HALL_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
