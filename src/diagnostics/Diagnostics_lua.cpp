// What Lua sees of the diagnostics overlay: `QConsole()` makes a console (it draws in the game
// manager's GUI passes); its switches are fields.
#include <lua.hpp>

#include <memory>

#include "diagnostics/Diagnostics.h"
#include "diagnostics/QConsole.h"
#include "engine/Profiler.h"
#include "lua/Binding.h"

namespace hall {

namespace {

void RegisterConsole(lua::State& s) {
    s.Class<QConsole>("QConsole")
        .Factory([] { return QConsole::Create(); })
        .Field("scrollToBottom", &QConsole::scrollToBottom)
        .Field("collapse", &QConsole::collapse)
        .Field("windowRect", &QConsole::windowRect)
        .Method("Clear", &QConsole::Clear);
}

// The memory labels show the heap of the VM being built; once it closes, 0.
void SetHeapSource(lua::State& s) {
    std::weak_ptr<lua::VmCore> vm = s.Core();
    engine::Profiler::SetScriptHeapSource([vm]() -> size_t {
        auto core = vm.lock();
        if (!core || !core->IsOpen()) return 0;
        const int kilobytes = lua_gc(core->L, LUA_GCCOUNT, 0);
        const int bytes = lua_gc(core->L, LUA_GCCOUNTB, 0);
        return static_cast<size_t>(kilobytes) * 1024 + static_cast<size_t>(bytes);
    });
}

}  // namespace

void RegisterDiagnosticsLua(lua::State& s) {
    lua::StackGuard guard(s.L(), "RegisterDiagnosticsLua");
    RegisterConsole(s);
    SetHeapSource(s);
}

}  // namespace hall
