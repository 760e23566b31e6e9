#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "lua/Ref.h"
#include "lua/Value.h"

namespace hall {

// One object an object template hands to its script: a key and the object.
struct LuaRefValue {
    std::string key;
    engine::WeakRef<engine::Object> obj;
};

// An ordered list of referenced objects.
class LuaRefList : public engine::Component {
  public:
    const char* TypeName() const override { return "LuaRefList"; }

    std::vector<std::shared_ptr<LuaRefValue>> reflist;

    // The objects in list order (a destroyed one is nullptr).
    std::vector<engine::Object*> ToArray() const;
    // Stores the objects in `luaObject` at the keys 1..n.
    void SetValue(const lua::TableRef& luaObject) const;
};

// Hands referenced objects to the Lua instance of its object's script component.
class LuaRefProperty : public engine::Component {
  public:
    const char* TypeName() const override { return "LuaRefProperty"; }

    std::vector<std::shared_ptr<LuaRefValue>> luaValues;

    // For each entry in order: a LuaRefList becomes a new table of its objects under the key;
    // any other object is stored under the key (an absent one stores nil).
    void SetValue(const lua::TableRef& luaObject) const;
};

// A small per-object key/value store for scripts.
class ObjectData : public engine::Component {
  public:
    const char* TypeName() const override { return "ObjectData"; }

    std::map<std::string, lua::Value> datas;

    lua::Value Get(const std::string& key) const;
    void Set(const std::string& key, lua::Value value);
    // The stored references go with the object.
    void OnDestroy() override { datas.clear(); }
};

}  // namespace hall
