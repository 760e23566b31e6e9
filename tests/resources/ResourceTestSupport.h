#pragma once

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine_assets/BundleTestSupport.h"
#include "resources/ResourceManager.h"

namespace hall::testing {

// Records what a script callback would receive: its extra arguments, then the assets' names
// (or "nil"), and how often it was released.
class RecordingCallback : public lua::ScriptFunction {
  public:
    explicit RecordingCallback(std::vector<std::string> args = {}) : m_args(std::move(args)) {}
    void Call(const std::vector<std::any>& assets) override {
        std::vector<std::string> call = m_args;
        for (const std::any& asset : assets) {
            auto* a = std::any_cast<engine::Object*>(asset);  // throws for anything but an asset
            call.push_back(a ? a->GetName() : "nil");
        }
        calls.push_back(call);
    }
    void Release() override { ++releases; }
    bool IsReleased() const override { return releases > 0; }
    std::vector<std::vector<std::string>> calls;
    int releases = 0;

  private:
    std::vector<std::string> m_args;
};

// An engine on the virtual clock with "Main" carrying a resource manager, the shell's log
// switched on and captured, and a bundle workspace.
class ResourceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        main = engine::GameObject::Create("Main");
        rm = main->AddComponent<ResourceManager>();
    }
    void TearDown() override { GameDebug::ResetForTests(); }

    void Build() {
        ws.Build();
        rm->m_BaseDownloadingURL = ws.BaseUrl();
    }
    // Frames until `done` holds; a load over file:// takes a few frames.
    bool RunUntil(const std::function<bool()>& done, int frames = 300) {
        return engine.RunUntil(done, frames);
    }

    BundleWorkspace ws;
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject* main = nullptr;
    ResourceManager* rm = nullptr;
};

}  // namespace hall::testing
