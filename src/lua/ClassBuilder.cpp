/*
 * Puts a class's functions into its Lua tables and keeps the matching records in ClassInfo. A name
 * registered again in the same table extends the existing BoundFunction, and NoteMember likewise
 * reuses the member's entry. SetConstructorCall needs "New" to be in the statics table already,
 * because it captures the function found there.
 */
#include "lua/ClassBuilder.h"

#include <cstdio>
#include <cstdlib>

namespace hall::lua::detail {

BoundFunction* AddBound(State& state, ClassInfo& info, int table, const char* name, bool method,
                        std::vector<std::unique_ptr<OverloadBase>> overloads) {
    lua_State* L = state.L();
    StackGuard guard(L, "ClassBuilder");
    BoundFunction* function = nullptr;
    // The table is compared too, so a getter and a setter of one name stay separate functions.
    for (auto& existing : info.functions)
        if (existing->table == table && existing->name == name) function = existing.get();
    bool created = !function;
    if (created) {
        auto fresh = std::make_unique<BoundFunction>();
        fresh->state = &state;
        fresh->name = name;
        fresh->method = method;
        fresh->table = table;
        function = fresh.get();
        // Held by unique_ptr, so the address inside the Lua closure stays valid when this vector
        // grows.
        info.functions.push_back(std::move(fresh));
    }
    for (auto& overload : overloads)
        function->overloads.push_back(std::move(overload));
    // The closures already made point to this same object and see the added overloads without any
    // change in Lua.
    if (!created) return function;

    lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    PushBoundClosure(L, function);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
    // Static functions are also plain fields of the class table: no metamethod on the way.
    if (table == info.statics) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, info.classTable);
        PushBoundClosure(L, function);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }
    return function;
}

void SetRawStatic(State& state, ClassInfo& info, const char* name, lua_CFunction function) {
    lua_State* L = state.L();
    StackGuard guard(L, "ClassBuilder::RawStatic");
    for (int table : {info.statics, info.classTable}) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, table);
        lua_pushcfunction(L, function);
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }
}

int NoteMember(ClassInfo& info, const char* name, MemberInfo::Kind kind) {
    using K = MemberInfo::Kind;
    // Factory registers "New" as Static and then marks it Constructor; grouping the two lets a
    // second Factory call find the same entry instead of appending another.
    auto group = [](K k) {
        return k == K::Constant ? K::StaticProperty : k == K::Constructor ? K::Static : k;
    };
    for (size_t i = 0; i < info.members.size(); ++i)
        if (info.members[i].name == name && group(info.members[i].kind) == group(kind))
            return static_cast<int>(i);
    MemberInfo member;
    member.name = name;
    member.kind = kind;
    info.members.push_back(std::move(member));
    // An index stays usable after later push_backs, which may move the members.
    return static_cast<int>(info.members.size()) - 1;
}

std::string ConstantText(bool value) {
    return value ? "true" : "false";
}

std::string ConstantText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    // 15 digits keep 0.1 as "0.1"; 1.0/3 does not read back equal from 15 digits, so it is printed
    // with 17.
    if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string ConstantText(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

namespace {
// Class(...): drops the class table and calls Class.New with the rest. Only C values live here.
int CallConstructor(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_replace(L, 1);
    // For Class(1, 2) the stack is now New, 1, 2: a top of 3 gives 2 arguments. The call consumes
    // all three, so the new top is the result count.
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}
}  // namespace

void SetConstructorCall(State& state, ClassInfo& info) {
    lua_State* L = state.L();
    StackGuard guard(L, "ClassBuilder::Constructor");
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.classTable);
    // The class table must have its metatable by now; without one nothing is pushed and the
    // indexes below would be off.
    lua_getmetatable(L, -1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.statics);
    lua_getfield(L, -1, "New");
    lua_remove(L, -2);
    lua_pushcclosure(L, CallConstructor, 1);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 2);
}

}  // namespace hall::lua::detail
