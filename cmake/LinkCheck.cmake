# Every library links what it uses. For each library made with hall_library(), a program from an
# empty main links all of the library's objects (whole archive) and nothing but the library's
# own link list, so a symbol the library takes from a library it does not link fails that link.
# Not part of "all": `cmake --build DIR --target check_links` (scripts/test runs it).
function(hall_link_checks)
  set(main ${PROJECT_BINARY_DIR}/link_check_main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
  add_custom_target(check_links)
  get_property(libraries GLOBAL PROPERTY HALL_LIBRARIES)
  foreach(library ${libraries})
    add_executable(check_link_${library} EXCLUDE_FROM_ALL ${main})
    target_link_libraries(check_link_${library} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    set_target_properties(check_link_${library} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/link_check)
    add_dependencies(check_links check_link_${library})
  endforeach()
endfunction()
