#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameDebug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/assets/Texture2D.h"
#include "halldev/HttpRouteServer.h"
#include "lua/Binding.h"
#include "net/HttpRequestPool.h"
#include "net/HttpWorker.h"
#include "net/LuaHttpMediator.h"
#include "net/Net.h"
#include "support/RunUntil.h"

namespace hall::testing {

// "GameComponent" with the HTTP front, the pool and six workers as the game manager makes it,
// a Lua VM that sees the front, and a loopback server. Scripts record their answers with
// `Record(tag)`: each call appends "tag|arg1|arg2|..." (nil as "nil") to `calls`.
class HttpFixture : public ::testing::Test {
  protected:
    HttpFixture() {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::ResetForTests();
        GameDebug::SetIsDebug(true);
        RegisterNet();
        lua.OpenBindings();
        lua.Class<engine::Texture2D, engine::Object>("Texture2D")
            .Property("width", &engine::Texture2D::width)
            .Property("height", &engine::Texture2D::height);
        lua.DoString(R"(
            calls = {}
            function Record(tag)
                return function(...)
                    local parts = { tag }
                    for i = 1, select('#', ...) do
                        local v = select(i, ...)
                        if type(v) == 'userdata' and v.width then v = 'image ' .. v.width .. 'x' .. v.height end
                        parts[#parts + 1] = tostring(v)
                    end
                    calls[#calls + 1] = table.concat(parts, '|')
                end
            end)");
        component = engine::GameObject::Create("GameComponent");
        mediator = component->AddComponent<LuaHttpMediator>();
        pool = component->AddComponent<HttpRequestPool>();
        for (int i = 0; i < 6; ++i)
            pool->mGameHttpList.emplace_back(component->AddComponent<HttpWorker>());
    }
    ~HttpFixture() override {
        engine.DestroyAllObjects(true);
        lua.Close();
        GameDebug::ResetForTests();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    void Lua(const std::string& code) { lua.DoString(code); }
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (auto& v :
             lua.DoString("local out = {} for i, c in ipairs(calls) do out[i] = c end return unpack(out)"))
            out.push_back(v.AsString());
        return out;
    }
    HttpWorker* Worker(int index) const { return pool->mGameHttpList.at(static_cast<size_t>(index)).Get(); }
    int BusyWorkers() const {
        int busy = 0;
        for (auto& w : pool->mGameHttpList)
            busy += w.Get() && w.Get()->IsRequest();
        return busy;
    }

    // Frames (a millisecond of real time apart, for the loopback transfers) until `done`.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 10) {
        return hall::testing::RunUntil(
            done, [&] { engine.RunFrame(); }, std::chrono::duration<double>(realSeconds),
            std::chrono::milliseconds(1));
    }
    // Frames until the server has seen `count` requests for `path` (its transfer is running).
    bool RunUntilArrived(const std::string& path, int count = 1) {
        return RunUntil([&] { return server.RequestCount(path) >= count; });
    }

    dev::HttpRouteServer server;
    engine::Engine engine;
    engine::LogCapture log;
    lua::State lua;
    engine::GameObject* component = nullptr;
    LuaHttpMediator* mediator = nullptr;
    HttpRequestPool* pool = nullptr;
};

}  // namespace hall::testing
