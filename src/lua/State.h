#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "lua/ClassInfo.h"
#include "lua/LuaError.h"
#include "lua/TypeKey.h"
#include "lua/Value.h"
#include "lua/VmCore.h"

struct lua_State;

namespace hall::lua {

template <class T>
class ClassBuilder;

// One Lua VM with the binding: standard libraries, object handles, classes, calls by name.
// Main thread only.
class State {
  public:
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The main Lua state; nullptr once closed.
    lua_State* L() const { return m_core->L; }
    bool IsOpen() const { return m_core->IsOpen(); }
    const std::shared_ptr<VmCore>& Core() const { return m_core; }
    // The binding state of a Lua state (or of one of its coroutines), or nullptr.
    static State* From(lua_State* L);

    // Disposes of the VM: every reference becomes inert. Asked for while Lua is running (a
    // script calling it), the close happens when the outermost call into Lua returns.
    void Close();

    // Registers the engine's classes and value types, then every registered folder's classes.
    void OpenBindings();

    // ---- classes (see ClassBuilder.h) ----
    template <class T, class Base = void>
    ClassBuilder<T> Class(const std::string& name);
    // The class of T in this VM, created as a placeholder when T has not been registered.
    template <class T>
    ClassInfo& ClassOf();
    // Records that T derives from Base, unless T's base is already known.
    template <class T, class Base>
    void DeclareBase();
    ClassInfo* FindClass(const std::string& name) const;
    // The registered class whose class table (the global named after it) `table` is.
    const ClassInfo* ClassOfTable(const TableRef& table) const;
    ClassInfo* ClassByKey(int typeKey) const;
    // The registered class of an engine object's dynamic type, or nullptr.
    ClassInfo* ClassForDynamicType(const std::type_info& type) const;
    // Every class the VM knows, placeholders included (nullptr gaps), by type key.
    const std::vector<std::unique_ptr<ClassInfo>>& Classes() const { return m_classes; }
    // The folder that classes named from now on are recorded under (the registry sets it
    // around each folder's registration).
    void SetRegisteringFolder(std::string folder) { m_folder = std::move(folder); }
    // Pushes the class table of a registered class (false and nothing pushed when unknown).
    bool PushClassTable(lua_State* L, const std::string& name) const;

    // ---- values ----
    void SetGlobal(const std::string& name, const Value& value);
    Value GetGlobal(const std::string& name);

    // ---- chunks ----
    // Compiles and runs a chunk (bytes may hold zero bytes); its results. LuaError on a syntax
    // or runtime error.
    std::vector<Value> DoBuffer(std::string_view bytes, const std::string& chunkName);
    std::vector<Value> DoString(std::string_view code) { return DoBuffer(code, "=(string)"); }

    // ---- calls by name ----
    // The function named by a dotted path (first part from the globals, the last read raw),
    // pushed onto L; when there is none: the line "Lua function {name} not exists", nothing
    // pushed, false.
    bool PushFunction(lua_State* L, const std::string& name);
    // The function as a reference (empty when missing, with the same log line).
    FunctionRef GetFunction(const std::string& name);
    // Calls the named function: its results, or nothing when it does not exist. LuaError when
    // it raises.
    std::optional<std::vector<Value>> CallFunction(const std::string& name, const std::vector<Value>& args);
    // The same into `results` (cleared first), whose storage a caller calling often keeps, so
    // that a call allocates nothing for its results; false when the function does not exist.
    bool CallFunction(const std::string& name, const std::vector<Value>& args, std::vector<Value>& results);
    // The same with typed arguments and one typed result (see Call.h).
    template <class R, class... A>
    std::optional<R> Call(const std::string& name, const A&... args);
    // Typed arguments, no result; false when the function does not exist.
    template <class... A>
    bool Invoke(const std::string& name, const A&... args);

    // Calls the function below `argCount` arguments on L's top through the traceback handler.
    // The results stay on the stack (their count is returned). On an error the function and
    // arguments are removed and LuaError is raised. Callers hold a VmEntry.
    int PCall(lua_State* L, int argCount, int resultCount = -1);
    // The error object on L's top (as left by the handler), popped, as an exception.
    static LuaError PopError(lua_State* L);
    // The traceback handler pushed; its index. PCallAt calls the function pushed above it
    // with `argCount` arguments above that; on an error the stack goes back below the handler.
    int PushHandler(lua_State* L) const;
    int PCallAt(lua_State* L, int handler, int argCount, int resultCount);

    // One full garbage collection / one incremental step. Both run protected: a finaliser
    // that raises gives LuaError.
    void FullGC();
    void GCStep();

    // Registry reference of the weak-valued table of pushed handles.
    int HandleCacheRef() const { return m_handleCache; }

  private:
    struct NamePath {
        std::vector<int> parts;  // registry references of the name's parts as Lua strings
    };
    ClassInfo& EnsureClass(int key, const std::type_info& type, bool isEngine,
                           void* (*fromObject)(engine::Object*), void* (*castObject)(engine::Object*),
                           engine::Object* (*toObject)(void*));
    void NameClass(ClassInfo& info, const std::string& name);
    void LinkBase(ClassInfo& info, ClassInfo& base, void* (*toBase)(void*));
    const NamePath& PathOf(const std::string& name);
    void CloseNow();
    void RegisterEngineClasses();
    void RegisterApplicationClasses();
    void RegisterValueTypes();

    template <class T>
    friend class ClassBuilder;

    std::shared_ptr<VmCore> m_core;
    std::vector<std::unique_ptr<ClassInfo>> m_classes;  // by type key
    std::unordered_map<std::string, ClassInfo*> m_classesByName;
    std::unordered_map<std::type_index, ClassInfo*> m_classesByType;
    std::unordered_map<std::string, NamePath> m_paths;
    int m_handleCache = -1;
    int m_traceback = -1;
    std::string m_folder = "lua";
};

template <class T>
ClassInfo& State::ClassOf() {
    if (ClassInfo* known = ClassByKey(TypeKeyOf<T>())) return *known;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        return EnsureClass(
            TypeKeyOf<T>(), typeid(T), true, [](engine::Object* o) -> void* { return static_cast<T*>(o); },
            [](engine::Object* o) -> void* { return dynamic_cast<T*>(o); },
            [](void* p) -> engine::Object* { return static_cast<engine::Object*>(static_cast<T*>(p)); });
    } else {
        return EnsureClass(TypeKeyOf<T>(), typeid(T), false, nullptr, nullptr, nullptr);
    }
}

template <class T, class Base>
void State::DeclareBase() {
    static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
    ClassInfo& info = ClassOf<T>();
    if (info.base) return;
    LinkBase(info, ClassOf<Base>(), [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
}

template <class T>
Value Value::Shared(std::shared_ptr<T> object) {
    if (!object) return {};
    Value v;
    v.m_kind = Kind::Shared;
    void* raw = const_cast<void*>(static_cast<const void*>(object.get()));
    v.m_data = SharedObject{std::move(object), raw, TypeKeyOf<std::remove_cv_t<T>>(),
                            [](State& s) -> ClassInfo& { return s.ClassOf<std::remove_cv_t<T>>(); }};
    return v;
}

}  // namespace hall::lua
