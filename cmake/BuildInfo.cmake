# hall_buildinfo: the project version and the commit, for every program's --version. The commit
# is read at every build (a commit without a new configure still shows).
set(hall_buildinfo_dir ${PROJECT_BINARY_DIR}/buildinfo)
add_custom_target(hall_build_commit
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -DOUT=${hall_buildinfo_dir}/BuildCommit.h
    -P ${PROJECT_SOURCE_DIR}/cmake/BuildCommit.cmake
  BYPRODUCTS ${hall_buildinfo_dir}/BuildCommit.h
  COMMENT "Reading the commit")
add_library(hall_buildinfo STATIC ${PROJECT_SOURCE_DIR}/cmake/buildinfo/BuildInfo.cpp)
add_dependencies(hall_buildinfo hall_build_commit)
target_include_directories(hall_buildinfo PUBLIC ${PROJECT_SOURCE_DIR}/cmake/buildinfo PRIVATE ${hall_buildinfo_dir})
target_compile_definitions(hall_buildinfo PRIVATE HALL_BUILD_VERSION="${PROJECT_VERSION}")
hall_target_options(hall_buildinfo)
