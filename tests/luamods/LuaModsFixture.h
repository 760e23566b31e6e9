#pragma once
// A raw Lua VM with the serialization modules opened as the Lua manager opens them, plus Lua
// helpers for the tests: eq, hex, unhex, check_cases, DATA_DIR, and protoc_* calls into Debian's protoc
// (protoc_text compiles one .proto text given as a string).

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace hall::luamods::test {

class LuaModsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk; returns "" on success or the error message.
    std::string Run(const std::string& code);

    lua_State* L = nullptr;
};

// Runs code in the fixture's VM and fails the test with the Lua error, if any.
#define EXPECT_LUA(code) EXPECT_EQ("", Run(code))

std::string DataDir();

}  // namespace hall::luamods::test
