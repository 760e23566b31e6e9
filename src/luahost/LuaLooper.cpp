/*
 * Feeds frame times to three global Lua event tables. Start fetches the tables through Lookup, so
 * SetVm has to come before it; the frame callbacks then go through CallBeat, which does nothing
 * when the VM is closed or a table was not found. OnDestroy gives the references back.
 */
#include "luahost/LuaLooper.h"

#include <lua.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "lua/State.h"

namespace hall {

lua::TableRef LuaLooper::Lookup(const char* name) {
    lua::TableRef table = m_vm->state->GetGlobal(name).AsTable();
    if (!table.IsValid())
        engine::PlatformLog::Error(std::string("LuaLooper: the event table ") + name + " is missing");
    return table;
}

void LuaLooper::Start() {
    if (!m_vm || !m_vm->IsOpen()) return;
    m_update = Lookup(kUpdateBeat);
    m_lateUpdate = Lookup(kLateUpdateBeat);
    m_fixedUpdate = Lookup(kFixedUpdateBeat);
}

void LuaLooper::CallBeat(const lua::TableRef& beat, int argCount, const double* args) {
    // A closed VM leaves every reference inert: nothing reaches Lua any more.
    if (!m_vm || !m_vm->IsOpen() || !beat.IsValid()) return;
    lua::VmEntry entry(m_vm);
    lua_State* L = m_vm->L;
    // The table itself stands in the function's place below the arguments, so it has to be
    // callable, in Lua terms through a __call metamethod.
    beat.Push(L);
    for (int i = 0; i < argCount; ++i)
        lua_pushnumber(L, args[i]);
    m_vm->state->PCall(L, argCount, 0);
}

void LuaLooper::Update() {
    const engine::Time& time = engine::Engine::Current().time();
    const double args[] = {time.deltaTime, time.unscaledDeltaTime};
    CallBeat(m_update, 2, args);
}

void LuaLooper::LateUpdate() {
    CallBeat(m_lateUpdate, 0, nullptr);
    // The check is repeated here because the beat's own script may just have closed the VM.
    if (m_vm && m_vm->IsOpen()) m_vm->state->GCStep();
}

void LuaLooper::FixedUpdate() {
    const double args[] = {engine::Engine::Current().time().fixedDeltaTime};
    CallBeat(m_fixedUpdate, 1, args);
}

void LuaLooper::OnDestroy() {
    m_update.Release();
    m_lateUpdate.Release();
    m_fixedUpdate.Release();
}

}  // namespace hall
