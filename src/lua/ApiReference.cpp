#include "lua/ApiReference.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "engine/Component.h"
#include "engine/assets/ComponentFactory.h"
#include "lua/ClassInfo.h"
#include "lua/State.h"

namespace hall::lua {

namespace {

using Kind = MemberInfo::Kind;

// The value types are Lua tables made by the binding's own script, not classes.
struct ValueType {
    const char* name;
    std::vector<const char*> fields;
    const char* doc;
};
const std::vector<ValueType>& ValueTypes() {
    static const std::vector<ValueType> types = {
        {"Vector2", {"x", "y"}, "A 2D vector: Vector2.New(x, y) or Vector2(x, y); + - * and Magnitude()."},
        {"Vector3",
         {"x", "y", "z"},
         "A 3D vector: Vector3.New(x, y, z) or Vector3(x, y, z); + - * and Magnitude()."},
        {"Color", {"r", "g", "b", "a"}, "A colour with components 0..1: Color.New(r, g, b[, a = 1])."},
        {"Rect", {"x", "y", "width", "height"}, "A rectangle: Rect.New(x, y, width, height)."},
    };
    return types;
}

// The named classes, by folder then name (the VM's own order depends on first use).
std::vector<ClassInfo*> NamedClasses(State& state) {
    std::vector<ClassInfo*> out;
    for (const auto& info : state.Classes())
        if (info && !info->name.empty() && state.FindClass(info->name) == info.get())
            out.push_back(info.get());
    std::sort(out.begin(), out.end(), [](const ClassInfo* a, const ClassInfo* b) {
        return a->folder != b->folder ? a->folder < b->folder : a->name < b->name;
    });
    return out;
}

// The nearest named class up the base chain (bases declared only to link the chain have no name).
const ClassInfo* NamedBase(const ClassInfo& info) {
    for (const ClassInfo* base = info.base; base; base = base->base)
        if (!base->name.empty()) return base;
    return nullptr;
}

bool IsFunction(Kind kind) {
    return kind == Kind::Constructor || kind == Kind::Method || kind == Kind::Static;
}

struct Param {
    std::string kind;
    bool optional = false;
    bool rest = false;
};

struct Signature {
    std::vector<Param> params;
    std::string result;  // "nil" when there is none
};

std::vector<Signature> SignaturesOf(State& state, const BoundFunction& function) {
    std::vector<Signature> out;
    for (const auto& overload : function.overloads) {
        Signature sig;
        size_t first = function.method ? 1 : 0;
        for (size_t i = first; i < overload->argKinds.size(); ++i) {
            Param p;
            p.kind = overload->argKinds[i](state);
            p.optional = overload->argOptional[i];
            if (p.kind == "any...") {
                p.rest = true;
                p.kind = "any";
            }
            sig.params.push_back(p);
        }
        sig.result = overload->resultKind ? overload->resultKind(state) : "nil";
        out.push_back(std::move(sig));
    }
    return out;
}

std::string PropertyKind(State& state, const MemberInfo& member) {
    if (!member.function || member.function->overloads.empty()) return "any";
    const auto& getter = *member.function->overloads.front();
    return getter.resultKind ? getter.resultKind(state) : "any";
}

std::string KindLabel(const MemberInfo& member) {
    switch (member.kind) {
        case Kind::Constructor:
            return "constructor";
        case Kind::Method:
            return "method";
        case Kind::Static:
            return "static function";
        case Kind::RawStatic:
            return "static function";
        case Kind::Property:
            return member.settable ? "property" : "property, read-only";
        case Kind::StaticProperty:
            return member.settable ? "static property" : "static property, read-only";
        case Kind::Constant:
            return "constant";
    }
    return "";
}

std::string ParamText(const Signature& sig) {
    std::string out;
    for (size_t i = 0; i < sig.params.size(); ++i) {
        if (i) out += ", ";
        const Param& p = sig.params[i];
        out += p.rest ? "..." : p.kind + (p.optional ? "?" : "");
    }
    return out;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

bool IsIdentifier(const std::string& name) {
    static const char* const kKeywords[] = {
        "and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "if",    "in",
        "local", "nil",   "not", "or",   "repeat", "return", "then",  "true", "until",    "while", "goto"};
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    for (const char* k : kKeywords)
        if (name == k) return false;
    return true;
}

std::string MemberSignature(State& state, const ClassInfo& info, const MemberInfo& member) {
    switch (member.kind) {
        case Kind::Property:
        case Kind::StaticProperty:
            return "`" + PropertyKind(state, member) + "`";
        case Kind::Constant:
            return "`" + PropertyKind(state, member) + "` = `" + Escape(member.value) + "`";
        case Kind::RawStatic:
            return "`" + info.name + "." + member.name + "(...)`";
        default:
            break;
    }
    std::string out;
    if (!member.function) return out;
    for (const Signature& sig : SignaturesOf(state, *member.function)) {
        if (!out.empty()) out += "<br>";
        std::string call = member.kind == Kind::Method ? "obj:" + member.name : info.name + "." + member.name;
        out += "`" + Escape(call + "(" + ParamText(sig) + ")") + "`";
        if (sig.result != "nil") out += " → `" + Escape(sig.result) + "`";
    }
    return out;
}

}  // namespace

bool IsScriptAddable(State& state, const ClassInfo& info) {
    if (!info.isEngine || !info.DerivesFrom(&state.ClassOf<engine::Component>())) return false;
    return engine::ComponentFactory::Instance().Find(info.type) != nullptr;
}

std::string ApiMarkdown(State& state) {
    std::vector<ClassInfo*> classes = NamedClasses(state);
    std::ostringstream out;
    out << "# The Lua API\n\n"
           "Generated from the binding by `hallshell --lua-api markdown docs/lua-api.md`; do not edit by\n"
           "hand (the descriptions live beside the registrations in `src/*/*_lua.cpp`). The same\n"
           "reference for editors: `docs/hallshell.lua` (`hallshell --lua-api luals docs/hallshell.lua`).\n"
           "What the shell calls in a script is in docs/scripting.md.\n\n"
           "Kinds: `integer`, `number`, `boolean`, `string`, `table`, `function`, `any`, a class name,\n"
           "`T[]` (an array table), `table<string, T>`; `T?` may be left out (or nil), `...` takes the\n"
           "rest. Methods are called with a colon (`obj:Name(...)`), static functions with a dot.\n"
           "Members are looked up through the base class chain (`Class : Base`).\n\n";

    out << "## Components a script can add\n\n"
           "A script adds one to a game object with `go:AddComponent(Class)` or\n"
           "`go:AddComponent(\"Class\")`, which returns the new component:\n\n";
    std::string line;
    for (ClassInfo* info : classes) {
        if (!IsScriptAddable(state, *info)) continue;
        if (!line.empty()) line += ", ";
        line += "`" + info->name + "`";
    }
    out << line << ".\n\n";

    out << "## Value types\n\n"
           "Plain tables with number fields and a shared metatable (copied, never handles).\n\n"
           "| Type | Fields | Description |\n|---|---|---|\n";
    for (const ValueType& v : ValueTypes()) {
        std::string fields;
        for (const char* f : v.fields)
            fields += std::string(fields.empty() ? "" : ", ") + "`" + f + "`";
        out << "| `" << v.name << "` | " << fields << " | " << v.doc << " |\n";
    }
    out << "\n";

    std::string folder;
    for (ClassInfo* info : classes) {
        if (info->folder != folder) {
            folder = info->folder;
            out << "## Folder `src/" << folder << "`\n\n";
        }
        out << "### " << info->name;
        if (const ClassInfo* base = NamedBase(*info)) out << " : " << base->name;
        out << "\n\n";
        if (!info->doc.empty()) out << info->doc << "\n\n";
        if (IsScriptAddable(state, *info))
            out << "A component scripts can add: `go:AddComponent(" << info->name << ")`.\n\n";
        if (info->members.empty()) {
            out << "No members of its own.\n\n";
            continue;
        }
        out << "| Member | Kind | Signature | Description |\n|---|---|---|---|\n";
        for (const MemberInfo& member : info->members)
            out << "| `" << member.name << "` | " << KindLabel(member) << " | "
                << MemberSignature(state, *info, member) << " | " << Escape(member.doc) << " |\n";
        out << "\n";
    }
    return out.str();
}

namespace {

std::string FunText(const Signature& sig, const std::string& self) {
    std::string out = "fun(";
    bool first = true;
    if (!self.empty()) {
        out += "self: " + self;
        first = false;
    }
    for (size_t i = 0; i < sig.params.size(); ++i) {
        if (!first) out += ", ";
        first = false;
        const Param& p = sig.params[i];
        if (p.rest)
            out += "...: any";
        else
            out += "arg" + std::to_string(i + 1) + (p.optional ? "?" : "") + ": " + p.kind;
    }
    out += ")";
    if (sig.result == "any...")
        out += ": any ...";
    else if (sig.result != "nil")
        out += ": " + sig.result;
    return out;
}

void WriteFunction(std::ostringstream& out, State& state, const ClassInfo& info, const MemberInfo& member) {
    std::vector<Signature> sigs;
    if (member.function) sigs = SignaturesOf(state, *member.function);
    if (sigs.empty()) sigs.push_back(Signature{{Param{"any", false, true}}, "any..."});
    const Signature& main = sigs.front();
    bool method = member.kind == Kind::Method;
    if (!member.doc.empty()) out << "---" << member.doc << "\n";
    std::string names;
    for (size_t i = 0; i < main.params.size(); ++i) {
        const Param& p = main.params[i];
        std::string name = p.rest ? "..." : "arg" + std::to_string(i + 1);
        out << "---@param " << name << (p.optional && !p.rest ? "?" : "") << " " << p.kind << "\n";
        names += (i ? ", " : "") + name;
    }
    if (main.result == "any...")
        out << "---@return any ...\n";
    else if (main.result != "nil")
        out << "---@return " << main.result << "\n";
    for (size_t i = 1; i < sigs.size(); ++i)
        out << "---@overload " << FunText(sigs[i], method ? info.name : "") << "\n";
    if (IsIdentifier(member.name))
        out << "function " << info.name << (method ? ":" : ".") << member.name << "(" << names << ") end\n\n";
    else
        out << info.name << "[\"" << member.name << "\"] = function(" << (method ? "self" : "")
            << (method && !names.empty() ? ", " : "") << names << ") end\n\n";
}

}  // namespace

std::string ApiAnnotations(State& state) {
    std::vector<ClassInfo*> classes = NamedClasses(state);
    std::ostringstream out;
    out << "---@meta\n"
           "-- The shell's Lua API for editors (language-server annotations). Generated from the binding\n"
           "-- by `hallshell --lua-api luals docs/hallshell.lua`; do not edit by hand.\n\n";
    for (const ValueType& v : ValueTypes()) {
        out << "---" << v.doc << "\n---@class " << v.name << "\n";
        for (const char* f : v.fields)
            out << "---@field " << f << " number\n";
        out << "---@overload fun(";
        for (size_t i = 0; i < v.fields.size(); ++i)
            out << (i ? ", " : "") << v.fields[i] << "?: number";
        out << "): " << v.name << "\n" << v.name << " = {}\n\n";
        out << "---@return " << v.name << "\nfunction " << v.name << ".New(...) end\n\n";
    }
    for (ClassInfo* info : classes) {
        std::string folder = "src/" + info->folder;
        if (!info->doc.empty()) out << "---" << info->doc << "\n";
        out << "---(" << folder << (IsScriptAddable(state, *info) ? "; a component scripts can add" : "")
            << ")\n";
        out << "---@class " << info->name;
        if (const ClassInfo* base = NamedBase(*info)) out << " : " << base->name;
        out << "\n";
        for (const MemberInfo& member : info->members) {
            if (IsFunction(member.kind) || member.kind == Kind::RawStatic) continue;
            if (!IsIdentifier(member.name)) continue;
            std::string doc = member.doc;
            if (!member.settable) doc += doc.empty() ? "(read-only)" : " (read-only)";
            if (member.kind == Kind::Constant) doc += " = " + member.value;
            out << "---@field " << member.name << " " << PropertyKind(state, member) << " " << doc << "\n";
        }
        for (const MemberInfo& member : info->members)
            if (member.kind == Kind::Constructor && member.function)
                for (const Signature& sig : SignaturesOf(state, *member.function))
                    out << "---@overload " << FunText(sig, "") << "\n";
        out << info->name << " = {}\n\n";
        for (const MemberInfo& member : info->members)
            if (IsFunction(member.kind) || member.kind == Kind::RawStatic)
                WriteFunction(out, state, *info, member);
    }
    return out.str();
}

std::vector<std::string> Undocumented(State& state) {
    std::vector<std::string> out;
    for (ClassInfo* info : NamedClasses(state)) {
        if (info->doc.empty()) out.push_back(info->name);
        for (const MemberInfo& member : info->members)
            if (member.doc.empty()) out.push_back(info->name + "." + member.name);
    }
    return out;
}

}  // namespace hall::lua
