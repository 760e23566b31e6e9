// Base's cached accessors of the managers above the core, on the real manager types.
#include <gtest/gtest.h>

#include <functional>

#include "audio/SoundManager.h"
#include "core/AppFacade.h"
#include "core/Base.h"
#include "core/ManagerKeys.h"
#include "core/TimerManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "luahost/LuaManager.h"
#include "resources/ObjectPoolManager.h"
#include "resources/ResourceManager.h"
#include "update/ThreadManager.h"

namespace hall::test {
namespace {

struct Probe : View {};

struct AccessorCase {
    const char* key;
    std::function<engine::Component*()> add;  // registers a fresh manager and returns it
    std::function<engine::Component*(Probe&)> get;
};

template <class T>
std::function<engine::Component*()> Adder(const char* key) {
    return [key]() -> engine::Component* {
        AppFacade::Instance().AddManager<T>(key);
        return AppFacade::Instance().GetManager<T>(key);
    };
}

TEST(ManagerAccessorsTest, EachReturnsItsManagerAndFetchesAgainWhenItIsGone) {
    const AccessorCase cases[] = {
        {ManagerKeys::Lua, Adder<LuaManager>(ManagerKeys::Lua), [](Probe& p) { return p.LuaManager(); }},
        {ManagerKeys::Resource, Adder<ResourceManager>(ManagerKeys::Resource),
         [](Probe& p) { return p.ResManager(); }},
        {ManagerKeys::Sound, Adder<SoundManager>(ManagerKeys::Sound),
         [](Probe& p) { return p.SoundManager(); }},
        {ManagerKeys::Timer, Adder<TimerManager>(ManagerKeys::Timer),
         [](Probe& p) { return p.TimerManager(); }},
        {ManagerKeys::Thread, Adder<ThreadManager>(ManagerKeys::Thread),
         [](Probe& p) { return p.ThreadManager(); }},
        {ManagerKeys::ObjectPool, Adder<ObjectPoolManager>(ManagerKeys::ObjectPool),
         [](Probe& p) { return p.ObjPoolManager(); }},
    };
    for (const AccessorCase& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Engine engine;
        engine::GameObject::Create("Main");
        Probe* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();

        EXPECT_EQ(c.get(*probe), nullptr);  // absent: nothing, and nothing is made

        engine::Component* first = c.add();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(c.get(*probe), first);
        EXPECT_EQ(c.get(*probe), first);  // asked again: from the cache

        // A destroyed manager is nothing at once (before the end of the frame removes it).
        AppFacade::Instance().RemoveManager(c.key);
        EXPECT_EQ(c.get(*probe), nullptr);
        engine.RunFrame();

        engine::Component* second = c.add();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(c.get(*probe), second);  // fetched again after the first one went
        AppFacade::Instance().RemoveManager(c.key);
    }
}

}  // namespace
}  // namespace hall::test
