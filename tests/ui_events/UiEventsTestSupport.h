#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/SFXPlayer.h"
#include "audio/SFXPlayerList.h"
#include "audio/SoundManager.h"
#include "core/AppFacade.h"
#include "core/GameDebug.h"
#include "core/ManagerKeys.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/assets/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine_assets/BundleTestSupport.h"
#include "lua/Binding.h"
#include "resources/ResourceManager.h"
#include "ui/EventUtil.h"
#include "ui/Ui.h"

namespace hall::testing {

// A 1280 x 720 screen with a canvas, "Main" with a resource manager over the sample's bundles
// and a sound manager, and a Lua VM with the UI and audio classes. Lua handlers made with
// recorder(tag) append "tag: arg arg ..." to `calls` (objects by name, vectors as (x,y)).
class UiEventsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        engine.screen().width = 1280;
        engine.screen().height = 720;
        const char* source = std::getenv("HALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "run through ctest";
        pack::BuildBundles(std::filesystem::path(source) / "content/sample/bundles", ws.root / "res");
        main = engine::GameObject::Create("Main");
        AppFacade::Instance().AddManager<ResourceManager>(ManagerKeys::Resource);
        AppFacade::Instance().AddManager<SoundManager>(ManagerKeys::Sound);
        rm = AppFacade::Instance().GetManager<ResourceManager>(ManagerKeys::Resource);
        sound = AppFacade::Instance().GetManager<SoundManager>(ManagerKeys::Sound);
        rm->m_BaseDownloadingURL = ws.BaseUrl();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        events = engine::EventSystem::Current();
        RegisterUi();
        RegisterAudio();
        lua.OpenBindings();
        lua.DoString(R"lua(
            function describe(...)
              local parts = {}
              for i = 1, select('#', ...) do
                local v = select(i, ...)
                if type(v) == "table" and v.x then v = "(" .. v.x .. "," .. v.y .. ")"
                elseif type(v) == "userdata" then v = v.name end
                parts[#parts + 1] = tostring(v)
              end
              return table.concat(parts, " ")
            end
            calls = {}
            function recorder(tag)
              return function(...) calls[#calls + 1] = tag .. ": " .. describe(...) end
            end
        )lua");
    }
    void TearDown() override {
        AppFacade::Instance().Clear();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    // An element of `size` at the screen's centre with an image to hit; named and known to
    // Lua as `name`.
    engine::GameObject* Element(const std::string& name, engine::Vector2 size = {200, 80},
                                engine::Vector2 centre = {640, 360}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({centre.x / 1280, centre.y / 720});
        rect->SetAnchorMax({centre.x / 1280, centre.y / 720});
        rect->SetSizeDelta(size);
        go->AddComponent<engine::Image>();
        lua.SetGlobal(name, lua::Value(go));
        return go;
    }
    void Run(const std::string& code) { lua.DoString(code); }
    // The handlers' calls since the last look.
    std::vector<std::string> Calls() {
        auto results = lua.DoString("local c = calls; calls = {}; return c");
        std::vector<std::string> out;
        lua::TableRef table = results.at(0).AsTable();
        for (int i = 1; i <= table.Length(); ++i)
            out.push_back(table.Get(i).AsString());
        return out;
    }
    void ClickAt(engine::Vector2 point = {640, 360}) {
        events->Click(point);
        engine.RunFrame();
    }
    // Players of the button sound that are playing now.
    int ButtonSounds() {
        auto it = sound->SFXPlayList().find(EventUtil::kButtonSound);
        if (it == sound->SFXPlayList().end() || !it->second->list) return 0;
        int n = 0;
        for (auto& p : *it->second->list)
            n += p && p->IsPlaying();
        return n;
    }
    // Loads the button sound once and lets it finish, so later plays start at once.
    void PrimeButtonSound() {
        sound->PlaySFX(EventUtil::kButtonSound, 1, false, 10);
        ASSERT_TRUE(engine.RunUntil([&] { return rm->m_LoadRequests.empty() && ButtonSounds() == 1; }, 300));
        ASSERT_TRUE(engine.RunUntil([&] { return ButtonSounds() == 0; }, 300));
    }

    BundleWorkspace ws;
    engine::Engine engine;
    engine::GameObject* main = nullptr;
    engine::GameObject* canvas = nullptr;
    ResourceManager* rm = nullptr;
    SoundManager* sound = nullptr;
    std::shared_ptr<engine::EventSystem> events;
    lua::State lua;
};

}  // namespace hall::testing
