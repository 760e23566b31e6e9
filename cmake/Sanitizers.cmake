if(HALL_SANITIZE STREQUAL "asan")
  set(HALL_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(HALL_SANITIZE STREQUAL "tsan")
  set(HALL_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(HALL_SANITIZE STREQUAL "")
  set(HALL_SANITIZE_FLAGS "")
else()
  message(FATAL_ERROR "HALL_SANITIZE must be empty, asan or tsan (got '${HALL_SANITIZE}')")
endif()

if(HALL_SANITIZE_FLAGS)
  add_compile_options(${HALL_SANITIZE_FLAGS})
  add_link_options(${HALL_SANITIZE_FLAGS})
  add_compile_definitions(HALL_SANITIZER_BUILD=1)
  # These builds exist to run the tests: light optimisation and line tables (enough for the
  # sanitizers' stack traces) compile in about 40 % of the time -O2 -g takes.
  add_compile_options(-Og -g1)
endif()

if(HALL_FUZZ)
  # Libraries carry the fuzzer's coverage hooks; only the targets link its driver
  # (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=address,undefined)
endif()
