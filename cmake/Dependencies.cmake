find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# The window, its text and the font lookup, and the sound device (the engine's display and
# audio back-ends).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# The Debian Lua 5.1 C modules, linked statically into the shell.
foreach(mod cjson lpeg bitop socket)
  find_library(HALL_LUA_${mod}_LIB NAMES liblua5.1-${mod}.a REQUIRED)
endforeach()

if(HALL_BENCH)
  find_package(benchmark REQUIRED)
endif()
