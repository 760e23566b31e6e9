# Warnings are errors in the project's own test builds (scripts/test turns this on), not in a
# user's Release or Debug build, where another compiler version may warn where ours does not.
option(HALL_WERROR "Treat warnings in the project's own targets as errors" OFF)

# Options for the project's own targets (not for dependencies).
function(hall_target_options target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-missing-field-initializers>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
  if(HALL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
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

# hall_test(name SOURCES ... DEPS ... LABELS ...): a GoogleTest program registered with CTest.
# Labels: "unit" (runs under ASan/UBSan too), "threaded" (runs under TSan too),
# "integration" (normal build only).
function(hall_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  hall_target_options(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The test is named after its program: scripts/test builds a label's programs by test name.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "HALL_SOURCE_DIR=${PROJECT_SOURCE_DIR};HALL_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
