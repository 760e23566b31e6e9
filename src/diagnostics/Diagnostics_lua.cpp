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
        .Doc("The in-game console of log lines, drawn in the game manager's GUI passes.")
        .Factory([] { return QConsole::Create(); })
        .Doc("QConsole(): makes a console.")
        .Field("scrollToBottom", &QConsole::scrollToBottom)
        .Doc("Whether the view follows the newest line.")
        .Field("collapse", &QConsole::collapse)
        .Doc("Whether repeated lines are shown once with a count.")
        .Field("windowRect", &QConsole::windowRect)
        .Doc("The console window's rectangle on the screen.")
        .Method("Clear", &QConsole::Clear)
        .Doc("Forgets every line shown.");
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
