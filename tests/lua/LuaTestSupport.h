#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "lua/Binding.h"

namespace hall::lua::test {

// An engine, a VM with the engine classes, and captured log lines.
class LuaTest : public ::testing::Test {
  protected:
    LuaTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        lua.OpenBindings();
    }
    ~LuaTest() override { engine::PlatformLog::SetEchoToStderr(true); }

    std::vector<Value> Run(const std::string& code) { return lua.DoBuffer(code, "=test"); }
    // The message of the Lua error the code raises ("" when it raises none).
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const LuaError& e) {
            return e.what();
        }
        return "";
    }

    engine::Engine engine;
    engine::LogCapture log;
    State lua;
};

}  // namespace hall::lua::test
