#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/Diagnostics.h"
#include "diagnostics/DiagnosticsSlots.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Profiler.h"
#include "lua/Binding.h"

using namespace hall;

namespace {

class DiagnosticsLuaTest : public ::testing::Test {
  public:
    DiagnosticsLuaTest() {
        engine::PlatformLog::SetEchoToStderr(false);
        DiagnosticsSlots::SetReceiver(&slots);
        RegisterDiagnostics();
        lua.OpenBindings();
    }
    ~DiagnosticsLuaTest() override {
        DiagnosticsSlots::SetReceiver(nullptr);
        engine::Profiler::SetScriptHeapSource(nullptr);
    }
    engine::Engine engine;
    lua::State lua;
    struct Recording : IDiagnosticsSlots {
        std::vector<Step> onUpdate, onGUI;
        void Append(Step u, Step g) override {
            onUpdate.push_back(std::move(u));
            onGUI.push_back(std::move(g));
        }
    } slots;
    std::vector<DiagnosticsSlots::Step>& onUpdate = slots.onUpdate;
    std::vector<DiagnosticsSlots::Step>& onGUI = slots.onGUI;
};

TEST_F(DiagnosticsLuaTest, ScriptsMakeAConsoleThatHangsIntoTheSlots) {
    lua.DoString("console = QConsole(); console.collapse = true");
    ASSERT_EQ(onGUI.size(), 1u);
    engine::PlatformLog::Info("from the log");
    engine.gui().BeginFrame();
    onUpdate[0]();
    onGUI[0]();
    engine.gui().EndFrame();
    EXPECT_TRUE(engine.gui().LastFrameHasLabel("from the log"));
    auto results = lua.DoString("return console.collapse, console.windowRect.x");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].AsBool());
    EXPECT_EQ(results[1].AsNumber(), 660);
}

TEST_F(DiagnosticsLuaTest, TheHeapLabelsShowTheVmsMemory) {
    const size_t before = engine::Profiler::GetScriptHeapSize();
    EXPECT_GT(before, 0u);
    lua.DoString("big = {} for i = 1, 100000 do big[i] = i end");
    EXPECT_GT(engine::Profiler::GetScriptHeapSize(), before + 100000);
    lua.Close();
    EXPECT_EQ(engine::Profiler::GetScriptHeapSize(), 0u);
}

}  // namespace
