/*
 * Runs the life of one Lua VM, from setup to closing. Awake makes the loader and the state and
 * fills the state with native modules; InitStart sets the search path, runs the bootstrap and main
 * scripts and attaches the frame looper. Script text passes from the loader to the state in
 * DoFile, while the other call methods hand over to the state and do nothing once Close has
 * emptied m_lua. Closing goes through the core's RunWhenIdle, so a running call can finish first.
 */
#include "luahost/LuaManager.h"

#include <lua.hpp>

#include "core/Const.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "lua/Call.h"
#include "lua/State.h"
#include "luahost/LuaLoader.h"
#include "luahost/LuaLooper.h"

namespace hall {

const std::vector<std::string>& LuaManager::LuaBundles() {
    static const std::vector<std::string> bundles = {"lua/lua.abpack",
                                                     "lua/lua_math.abpack",
                                                     "lua/lua_system.abpack",
                                                     "lua/lua_system_reflection.abpack",
                                                     "lua/lua_corelink.abpack",
                                                     "lua/lua_common.abpack",
                                                     "lua/lua_logic.abpack",
                                                     "lua/lua_view.abpack",
                                                     "lua/lua_controller.abpack",
                                                     "lua/lua_misc.abpack",
                                                     "lua/lua_protobuf.abpack",
                                                     "lua/lua_3rd_cjson.abpack",
                                                     "lua/lua_3rd_luabitop.abpack",
                                                     "lua/lua_3rd_pbc.abpack",
                                                     "lua/lua_3rd_pblua.abpack",
                                                     "lua/lua_3rd_sproto.abpack"};
    return bundles;
}

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() {
    // Destroyed without OnDestroy (never awoken, or the engine going away): the engine has
    // already stopped this component's tasks and takes the looper along.
    if (m_lua) {
        // The core needs its own pointer because the capture below moves m_lua away; from then on
        // the lambda owns the state until it has closed it.
        std::shared_ptr<lua::VmCore> core = m_lua->Core();
        core->RunWhenIdle([state = std::move(m_lua)] { state->Close(); });
    }
}

void LuaManager::Awake() {
    m_loader = std::make_unique<LuaLoader>();
    // The steps below work on this state, so it has to exist before them.
    m_lua = std::make_shared<lua::State>();
    InstallSearcher();
    OpenLibs();
    OpenCJson();
    // Drops whatever the setup steps left behind, so the bindings start from an empty stack.
    lua_settop(m_lua->L(), 0);
    m_lua->OpenBindings();
    RegisterScriptTasks();
}

void LuaManager::OnDestroy() {
    Close();
}

// The order matters: DoFile reads through the loader, so paths and bundles come first, and the
// looper comes last, after the scripts have had their chance to define the event tables it looks
// up. A missing script throws out of DoFile and skips the remaining steps.
void LuaManager::InitStart() {
    InitLuaPath();
    InitLuaBundle();
    StartVm();
    StartMain();
    StartLooper();
}

void LuaManager::InitLuaPath() {
    if (!m_loader) return;
    // A non-empty DevTree wins over the other settings; the framework folders are used when
    // DebugMode is on and isBranchDebug is off.
    if (!Const::DevTree.empty()) {
        // A source tree's scripts are plain text.
        m_loader->SetPlainText(true);
        m_loader->AddSearchPath(Const::DevTree + "/lua");
    } else if (Const::isBranchDebug || !Const::DebugMode) {
        std::string base = Const::isBranchDebug ? Util::AppContentPath() : Util::DataPath();
        // No slash is added here, unlike in the other branches, so the base path has to end with
        // one: "/data/" gives "/data/lua".
        m_loader->AddSearchPath(base + "lua");
    } else {
        m_loader->AddSearchPath(Const::FrameworkRoot() + "/Lua");
        m_loader->AddSearchPath(Const::FrameworkRoot() + kBindingScriptFolder);
    }
}

void LuaManager::InitLuaBundle() {
    if (!m_loader || !m_loader->BundleMode()) return;
    for (const std::string& bundle : LuaBundles())
        m_loader->AddBundle(bundle);
}

void LuaManager::StartVm() {
    DoFile(kBootstrapScript);
}

void LuaManager::StartMain() {
    DoFile("UpdateHelp/FlistManager");
    DoFile("Main");
    // Running the script "Main" has to leave a global function of that name behind; its results
    // are dropped.
    CallFunction("Main", {});
}

void LuaManager::StartLooper() {
    if (!m_lua) return;
    auto* looper = gameObject()->AddComponent<LuaLooper>();
    // The looper shares the core, not the state, so after Close its pointer is still valid and it
    // can see that the VM is no longer open.
    looper->SetVm(m_lua->Core());
    m_loop = looper;
}

LuaLooper* LuaManager::Looper() const {
    // The cast relies on StartLooper storing nothing but a LuaLooper in m_loop; a looper that is
    // gone gives nullptr.
    return static_cast<LuaLooper*>(m_loop.Get());
}

std::vector<lua::Value> LuaManager::DoFile(const std::string& filename) {
    if (!m_lua || !m_lua->IsOpen() || !m_loader) throw lua::LuaError("the Lua VM is closed", "");
    std::optional<std::string> bytes = m_loader->ReadFile(filename);
    if (!bytes)
        throw lua::LuaError(
            "cannot open " + filename + ": No such file or directory" + m_loader->FindFileError(filename),
            "");
    std::string path = m_loader->FindFile(filename);
    // The leading "@" tells Lua that the chunk name is a file name, so messages and tracebacks
    // show the path. When FindFile has no path for the script, the requested name takes its place.
    return m_lua->DoBuffer(*bytes, "@" + (path.empty() ? filename : path));
}

std::optional<std::vector<lua::Value>> LuaManager::CallFunction(const std::string& funcName,
                                                                const std::vector<lua::Value>& args) {
    if (!m_lua) return std::nullopt;
    return m_lua->CallFunction(funcName, args);
}

void LuaManager::CallFunctionByReceive(const std::string& funcName, int32_t connect, uint32_t cmdid,
                                       const lua::Bytes& bytes) {
    if (!m_lua) return;
    m_lua->Invoke(funcName, connect, cmdid, bytes);
}

void LuaManager::CallFunctionByPB(const std::string& funcName, const lua::Bytes& bytes) {
    if (!m_lua) return;
    m_lua->Invoke(funcName, bytes);
}

void LuaManager::LuaGC() {
    if (m_lua) m_lua->FullGC();
}

void LuaManager::Close() {
    // The looper and the script tasks go before the VM because both call into it. A second Close
    // finds the members empty and has nothing left to do.
    if (engine::Component* looper = m_loop.Get()) engine::Destroy(looper);
    m_loop.Reset();
    StopScriptTasks();
    if (m_lua) {
        // A script may be closing the VM from inside a call: it goes when that call returns.
        std::shared_ptr<lua::VmCore> core = m_lua->Core();
        core->RunWhenIdle([state = std::move(m_lua)] { state->Close(); });
        m_lua.reset();
    }
    m_loader.reset();
}

}  // namespace hall
