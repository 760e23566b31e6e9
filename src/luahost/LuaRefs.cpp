/*
 * Copies engine objects held by weak references into Lua tables, and keeps a map of Lua values for
 * an object. LuaRefProperty writes into the table it is given and leaves nested lists to
 * LuaRefList, which fills them by way of ToArray.
 */
#include "luahost/LuaRefs.h"

#include "lua/State.h"

namespace hall {

std::vector<engine::Object*> LuaRefList::ToArray() const {
    std::vector<engine::Object*> out;
    // Null entries and destroyed objects keep their place as nullptr, so later objects do not
    // change position.
    out.reserve(reflist.size());
    for (const auto& entry : reflist)
        out.push_back(entry ? entry->obj.Get() : nullptr);
    return out;
}

void LuaRefList::SetValue(const lua::TableRef& luaObject) const {
    int i = 1;
    for (engine::Object* object : ToArray())
        luaObject.Set(i++, lua::Value(object));
}

void LuaRefProperty::SetValue(const lua::TableRef& luaObject) const {
    for (const auto& entry : luaValues) {
        if (!entry) continue;
        engine::Object* object = entry->obj.Get();
        // An absent object fails this cast too and is stored by the else branch. If two entries
        // share a key, the later one wins.
        if (auto* list = dynamic_cast<LuaRefList*>(object)) {
            lua::TableRef table = lua::TableRef::Create(luaObject.Vm());
            list->SetValue(table);
            luaObject.Set(entry->key, lua::Value(table));
        } else {
            luaObject.Set(entry->key, lua::Value(object));
        }
    }
}

lua::Value ObjectData::Get(const std::string& key) const {
    // Uses find and not operator[], so reading an unknown key does not add it to the map.
    auto it = datas.find(key);
    return it == datas.end() ? lua::Value() : it->second;
}

void ObjectData::Set(const std::string& key, lua::Value value) {
    datas[key] = std::move(value);
}

}  // namespace hall
