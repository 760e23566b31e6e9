// Frame-stepped tasks for scripts, run by the Lua manager's component:
//   coroutine.start(f, ...)  runs f(...) as a task (its first step at once); returns the coroutine
//   coroutine.wait(seconds)  inside a task: continues after that much game time
//   coroutine.step([frames]) inside a task: continues that many frames later (default 1)
//   coroutine.stop(co)       stops the task of a coroutine started with coroutine.start
#include <lua.hpp>

#include "engine/Task.h"
#include "lua/StackGuard.h"
#include "lua/State.h"
#include "luahost/LuaManager.h"

namespace hall {

namespace {
// These tags are the first value a task yields. Resume compares them by text, but Yield compares
// the pointer, so its callers have to pass these constants themselves.
const char* const kSeconds = "seconds";
const char* const kFrames = "frames";

// What a coroutine asked for when it last gave up control. The defaults mean finished, which
// Resume relies on when it returns {}.
struct Step {
    enum Kind { Done, Seconds, Frames } kind = Done;
    double amount = 0;
};

// Resumes the coroutine once. Its entry into the VM ends before the task suspends.
Step Resume(const std::shared_ptr<lua::VmCore>& vm, const lua::Ref& thread, int argCount) {
    lua::VmEntry entry(vm);
    lua_State* L = vm->L;
    thread.Push(L);
    lua_State* co = lua_tothread(L, -1);
    // The coroutine was pushed just to get its lua_State; the reference in `thread` keeps it from
    // being collected after the pop.
    lua_pop(L, 1);
    int status = lua_resume(co, argCount);
    if (status == LUA_YIELD) {
        // A yield that did not come from wait or step, such as a bare coroutine.yield(), counts as
        // a wait of one frame. wait(0.5) leaves "seconds" and 0.5 on the stack and becomes
        // {Seconds, 0.5}.
        Step step{Step::Frames, 1};
        if (lua_gettop(co) >= 2 && lua_type(co, 1) == LUA_TSTRING) {
            std::string kind = lua_tostring(co, 1);
            if (kind == kSeconds) step = {Step::Seconds, lua_tonumber(co, 2)};
            if (kind == kFrames) step = {Step::Frames, lua_tonumber(co, 2)};
        }
        lua_settop(co, 0);
        return step;
    }
    if (status == 0) {
        lua_settop(co, 0);
        return {};
    }
    // The message is copied out first, because clearing the coroutine's stack below drops the Lua
    // string. A failed coroutine keeps its call stack, so the traceback can still show where it
    // stopped; the text is built on L.
    std::string message = lua_isstring(co, -1)
                              ? lua_tostring(co, -1)
                              : std::string("(error object is a ") + luaL_typename(co, -1) + " value)";
    luaL_traceback(L, co, nullptr, 0);
    std::string traceback = lua_tostring(L, -1);
    lua_pop(L, 1);
    lua_settop(co, 0);
    throw lua::LuaError(message, traceback);
}

// Forgets the task in its manager when the coroutine frame goes (done, stopped or failed).
struct Forget {
    // Weak, because the manager may be destroyed before the coroutine frame is.
    engine::WeakRef<engine::Component> manager;
    const void* key;
    ~Forget() {
        if (auto* m = static_cast<LuaManager*>(manager.Get())) m->StopScriptTask(key);
    }
};

// The parameters are taken by value so that they live in the coroutine frame; references could
// dangle after the first suspension. They also outlive the local `forget`, so the task is unlisted
// before the thread reference is released.
engine::Task RunScriptTask(std::shared_ptr<lua::VmCore> vm, lua::Ref thread, int argCount,
                           engine::WeakRef<engine::Component> manager, const void* key) {
    Forget forget{manager, key};
    int args = argCount;
    // Checked again after each wait, since the VM may have been closed in the meantime.
    while (vm->IsOpen()) {
        Step step = Resume(vm, thread, args);
        // Just the first resume passes the script's arguments; later ones pass none, so wait and
        // step return nothing to the script.
        args = 0;
        if (step.kind == Step::Done) co_return;
        // Frame counts are cut to whole numbers and raised to at least 1, so step(0) still gives
        // up one frame.
        if (step.kind == Step::Seconds)
            co_await engine::WaitForSeconds{step.amount};
        else
            co_await engine::WaitFrames{step.amount < 1 ? 1 : static_cast<int>(step.amount)};
    }
}

LuaManager* ManagerOf(lua_State* L) {
    // The closures carry the manager's object id as two numbers instead of a pointer, so a
    // destroyed manager resolves to nullptr. A double holds a 32-bit value exactly.
    engine::ObjectId id{static_cast<uint32_t>(lua_tonumber(L, lua_upvalueindex(1))),
                        static_cast<uint32_t>(lua_tonumber(L, lua_upvalueindex(2)))};
    return dynamic_cast<LuaManager*>(engine::Object::Resolve(id));
}

int Yield(lua_State* L, const char* kind, double amount) {
    // lua_pushthread returns 1 on the main thread, which cannot yield.
    if (lua_pushthread(L))
        return luaL_error(L, "coroutine.%s outside a task", kind == kSeconds ? "wait" : "step");
    // Leaves the tag at index 1 and the amount at index 2, where Resume reads them.
    lua_settop(L, 0);
    lua_pushstring(L, kind);
    lua_pushnumber(L, amount);
    return lua_yield(L, 2);
}

int Wait(lua_State* L) {
    return Yield(L, kSeconds, luaL_checknumber(L, 1));
}

int StepFrames(lua_State* L) {
    return Yield(L, kFrames, static_cast<double>(luaL_optinteger(L, 1, 1)));
}

}  // namespace

struct LuaScriptTasks {
    static int Start(lua_State* L) {
        luaL_checktype(L, 1, LUA_TFUNCTION);
        LuaManager* manager = ManagerOf(L);
        if (!manager || !manager->m_lua) return luaL_error(L, "coroutine.start: the Lua manager is gone");
        int n = lua_gettop(L);
        lua_State* co = lua_newthread(L);
        // For start(f, a, b) n is 3: the function and both arguments are copied and moved to the
        // new thread, and n - 1 = 2 is the argument count. The thread stays on top of L, where the
        // key, the reference and the return value are taken from.
        for (int i = 1; i <= n; ++i)
            lua_pushvalue(L, i);
        lua_xmove(L, co, n);
        bool failed = false;
        try {
            // The thread's address is the key, the same one Stop computes. The task's reference
            // keeps the thread alive, so the address is not reused while the task runs.
            const void* key = lua_topointer(L, -1);
            lua::Ref thread(manager->m_lua->Core(), L, -1);
            // Listed before the first step runs: a task done at once forgets itself.
            manager->m_scriptTasks[key] = {};
            engine::TaskHandle handle = manager->StartCoroutine(
                RunScriptTask(manager->m_lua->Core(), std::move(thread), n - 1, manager, key));
            // Looked up again and not written through operator[], because a task that ended in its
            // first step has removed its entry and must not be listed again.
            auto it = manager->m_scriptTasks.find(key);
            if (it != manager->m_scriptTasks.end()) it->second = handle;
        } catch (const std::exception& e) {
            // Raising would jump over C++ destructors, so the text is left on the stack and
            // lua_error waits until the block's objects are gone.
            lua_pushstring(L, e.what());
            failed = true;
        }
        if (failed) return lua_error(L);
        return 1;
    }

    static int Stop(lua_State* L) {
        luaL_checktype(L, 1, LUA_TTHREAD);
        LuaManager* manager = ManagerOf(L);
        bool stopped = manager && manager->StopScriptTask(lua_topointer(L, 1));
        lua_pushboolean(L, stopped ? 1 : 0);
        return 1;
    }
};

bool LuaManager::StopScriptTask(const void* coroutine) {
    auto it = m_scriptTasks.find(coroutine);
    if (it == m_scriptTasks.end()) return false;
    engine::TaskHandle handle = it->second;
    // Erased before stopping: when the frame goes, Forget calls back into this method, and with
    // the entry gone that call simply returns false.
    m_scriptTasks.erase(it);
    // A task that ends in its first step still has the empty handle from Start, so there is
    // nothing to stop.
    if (!handle.IsNull()) StopCoroutine(handle);
    return true;
}

void LuaManager::StopScriptTasks() {
    // The map is emptied into a local first, because stopping a task can call StopScriptTask, and
    // erasing from the map being walked would break the loop.
    auto tasks = std::move(m_scriptTasks);
    m_scriptTasks.clear();
    for (auto& [key, handle] : tasks)
        if (!handle.IsNull()) StopCoroutine(handle);
}

void LuaManager::RegisterScriptTasks() {
    lua_State* L = m_lua->L();
    lua::StackGuard guard(L, "RegisterScriptTasks");
    lua_getglobal(L, "coroutine");
    auto withManager = [&](lua_CFunction f, const char* name) {
        // These become upvalues 1 and 2, in the order ManagerOf reads them. wait and step are
        // registered without them, since they just yield.
        lua_pushnumber(L, Id().index);
        lua_pushnumber(L, Id().generation);
        lua_pushcclosure(L, f, 2);
        lua_setfield(L, -2, name);
    };
    withManager(LuaScriptTasks::Start, "start");
    withManager(LuaScriptTasks::Stop, "stop");
    lua_pushcfunction(L, Wait);
    lua_setfield(L, -2, "wait");
    lua_pushcfunction(L, StepFrames);
    lua_setfield(L, -2, "step");
    lua_pop(L, 1);
}

}  // namespace hall
