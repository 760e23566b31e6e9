#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Base.h"
#include "core/IScriptHost.h"
#include "engine/Task.h"
#include "lua/Value.h"

namespace hall {

namespace lua {
class State;
}
class LuaLoader;
class LuaLooper;

// Owns the shell's single Lua VM: builds it when created (libraries and bindings, no script),
// starts the scripts on InitStart, and carries every call from the shell into Lua. Lives on
// the root object "Main" under the key "LuaManager". Main thread only.
class LuaManager : public Manager, public IScriptHost {
  public:
    // The binding's own bootstrap script, read through the loader at the start of the VM.
    static constexpr const char* kBootstrapScript = "BindingBootstrap";
    // The binding's own script folder under the framework root (development mode).
    static constexpr const char* kBindingScriptFolder = "/Binding/Lua";
    // The Lua script bundles of bundle mode, in opening order.
    static const std::vector<std::string>& LuaBundles();

    LuaManager();
    ~LuaManager() override;
    const char* TypeName() const override { return "LuaManager"; }

    // Creation: the loader, the VM, its native libraries, the bindings and script tasks.
    void Awake() override;
    void OnDestroy() override;

    void InitStart();
    void InitLuaPath();
    void InitLuaBundle();
    void StartMain();
    void StartLooper();
    void OpenLibs();
    void OpenCJson();

    // Runs a script by name through the loader; LuaError when it is missing or fails.
    std::vector<lua::Value> DoFile(const std::string& filename);
    std::optional<std::vector<lua::Value>> CallFunction(const std::string& funcName,
                                                        const std::vector<lua::Value>& args) override;
    // A server packet: the function gets the connection, the command id and the payload.
    void CallFunctionByReceive(const std::string& funcName, int32_t connect, uint32_t cmdid,
                               const lua::Bytes& bytes);
    // A protocol description: the function gets the bytes.
    void CallFunctionByPB(const std::string& funcName, const lua::Bytes& bytes);
    void LuaGC() override;
    // Destroys the looper, disposes of the VM (every reference becomes inert) and forgets the
    // loader. From inside a Lua call the VM is disposed of when the call returns.
    void Close();

    lua::State* Lua() const { return m_lua.get(); }
    LuaLoader* Loader() const { return m_loader.get(); }
    LuaLooper* Looper() const;

    // Script tasks (coroutine.start): stops the task of a coroutine; false when it has none.
    bool StopScriptTask(const void* coroutine);
    size_t ScriptTaskCount() const { return m_scriptTasks.size(); }

  private:
    friend struct LuaScriptTasks;
    void InstallSearcher();
    void RegisterScriptTasks();
    void StopScriptTasks();
    void StartVm();

    std::unique_ptr<LuaLoader> m_loader;
    std::shared_ptr<lua::State> m_lua;
    engine::WeakRef<engine::Component> m_loop;
    std::unordered_map<const void*, engine::TaskHandle> m_scriptTasks;
};

}  // namespace hall
