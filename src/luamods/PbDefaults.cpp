// Default values of pb: the pb.defaults tables and the completion of decoded tables.

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "luamods/PbState.h"

namespace hall::luamods {

namespace {

// Oneof members are excluded, since a default would make an unset member look chosen.
bool IsScalarDefaultable(const PbField& f) {
    return !f.repeated && f.oneof < 0 && f.kind != kMessage && f.kind != kGroup;
}

void PushEnumName(lua_State* L, PbState* S, const PbType* et, int64_t v) {
    const std::string* name = (et && !S->options.enumAsValue) ? et->NameOfValue(v) : nullptr;
    if (name)
        lua_pushlstring(L, name->data(), name->size());
    else
        lua_pushnumber(L, static_cast<double>(v));
}

// The proto2 [default = ...] text of f, converted; false when f declares none.
bool PushDeclaredDefault(lua_State* L, PbState* S, const PbField& f) {
    if (!f.hasDefault) return false;
    const char* s = f.defaultText.c_str();
    switch (f.kind) {
        case kString:
        case kBytes:
            lua_pushlstring(L, f.defaultText.data(), f.defaultText.size());
            return true;
        case kBool:
            lua_pushboolean(L, f.defaultText == "true");
            return true;
        case kDouble:
        case kFloat:
            lua_pushnumber(L, std::strtod(s, nullptr));
            return true;
        case kEnum: {
            const auto* v = f.type ? f.type->ValueByName(f.defaultText) : nullptr;
            // A default that names no known enum value counts as undeclared.
            if (v == nullptr) return false;
            if (S->options.enumAsValue)
                lua_pushnumber(L, v->second);
            else
                lua_pushlstring(L, v->first.data(), v->first.size());
            return true;
        }
        case kUint64:
        case kFixed64:
        case kUint32:
        case kFixed32:
            // Base 0 accepts hexadecimal and octal text as well: "0x10" gives 16. Unsigned kinds
            // are parsed apart because values above the int64 maximum would not survive strtoll.
            PushInt64(L, std::strtoull(s, nullptr, 0), true, S->options.int64Mode);
            return true;
        default:
            PushInt64(L, static_cast<uint64_t>(std::strtoll(s, nullptr, 0)), false, S->options.int64Mode);
            return true;
    }
}

bool PushFieldDefault(lua_State* L, PbState* S, const PbType* owner, const PbField& f) {
    // A proto3 field has an implied zero value, while a proto2 field has a default if its
    // declaration gives one.
    if (owner->proto3) {
        PbPushZero(L, S, &f);
        return true;
    }
    return PushDeclaredDefault(L, S, f);
}

}  // namespace

bool PbPushFieldDefault(lua_State* L, PbState* S, const PbType* owner, const PbField& f, int depth) {
    if (f.kind != kMessage) return PushFieldDefault(L, S, owner, f);
    PbDecodeEmpty(L, S, f.type, depth);
    // A cleared type decodes to nil, which is taken off again so that false leaves the stack
    // unchanged.
    if (!lua_isnil(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

void PbPushZero(lua_State* L, PbState* S, const PbField* f) {
    switch (f->kind) {
        case kString:
        case kBytes:
            lua_pushliteral(L, "");
            break;
        case kBool:
            lua_pushboolean(L, 0);
            break;
        case kEnum:
            PushEnumName(L, S, f->type, 0);
            break;
        default:
            // This also covers the 64-bit kinds, whose zero is a plain number whatever the int64
            // mode. Messages must be handled by the caller beforehand.
            lua_pushnumber(L, 0);
            break;
    }
}

// Expects the container on top and leaves it there. Without a table under the chosen name it
// simply gets no metatable.
void PbSetContainerMeta(lua_State* L, PbState* S, bool isMap) {
    (void)S;
    PushPbEnvTable(L, kEnvDefaults);
    lua_getfield(L, -1, isMap ? "*map" : "*array");
    if (lua_istable(L, -1)) {
        lua_setmetatable(L, -3);
        lua_pop(L, 1);
    } else {
        lua_pop(L, 2);
    }
}

// The table is built on first use and cached under the type's address. Later calls push the same
// table, so a change made to it shows through every message that uses it as a metatable.
void PbPushDefaults(lua_State* L, PbState* S, const PbType* t) {
    PushPbEnvTable(L, kEnvDefaults);
    lua_pushlightuserdata(L, const_cast<PbType*>(t));
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    for (const PbField& f : t->fields) {
        if (!IsScalarDefaultable(f)) continue;
        lua_pushlstring(L, f.name.data(), f.name.size());
        if (PushFieldDefault(L, S, t, f))
            lua_rawset(L, -3);
        else
            lua_pop(L, 1);
    }
    lua_pushvalue(L, -1);
    // Pointing __index at the table itself lets it act directly as a metatable: reading an absent
    // field finds the default.
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, const_cast<PbType*>(t));
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

void PbFillDefaults(lua_State* L, PbState* S, const PbType* t, int depth) {
    const PbOptions& o = S->options;
    DefaultMode mode = o.defaultMode;
    // Auto copies defaults for proto3 types and adds none for proto2 types.
    if (mode == DefaultMode::kAuto) mode = t->proto3 ? DefaultMode::kUse : DefaultMode::kNone;
    bool arrays = o.decodeDefaultArray || (mode != DefaultMode::kNone && t->proto3);
    // depth is the nesting level of t's parent: a default sub-message sits two levels below.
    bool messages = o.decodeDefaultMessage && depth + 2 <= kPbMaxDepth;
    if (mode == DefaultMode::kNone && !arrays && !messages) return;
    int table = lua_gettop(L);
    for (const PbField& f : t->fields) {
        if (f.oneof >= 0) continue;
        bool container = f.repeated;
        bool message = !f.repeated && f.kind == kMessage;
        // Containers, messages and scalars each have their own switch. In metatable mode scalars
        // are not copied, but arrays and messages still can be.
        if (container ? !arrays : message ? !messages : mode != DefaultMode::kUse) continue;
        lua_pushlstring(L, f.name.data(), f.name.size());
        lua_rawget(L, table);
        // Only nil counts as absent, so a decoded false is kept.
        bool present = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (present) continue;
        lua_pushlstring(L, f.name.data(), f.name.size());
        if (container) {
            lua_newtable(L);
            PbSetContainerMeta(L, S, f.IsMap());
        } else if (message) {
            // For a cleared type this pushes nil, and the store below then adds nothing.
            PbDecodeEmpty(L, S, f.type, depth + 1);
        } else if (!PushFieldDefault(L, S, t, f)) {
            lua_pop(L, 1);
            continue;
        }
        lua_rawset(L, table);
    }
    if (mode == DefaultMode::kMetatable) {
        PbPushDefaults(L, S, t);
        lua_setmetatable(L, table);
    }
}

}  // namespace hall::luamods
