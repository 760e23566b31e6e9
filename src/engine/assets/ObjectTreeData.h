#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace hall::engine {

struct ComponentTypeInfo;

// Scene objects described as data: what an object template or a scene of a bundle holds,
// and what a copy of a live object goes through. Parents come before their children.
struct ObjectTreeData {
    struct RectValues {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 anchoredPosition;
        Vector2 sizeDelta{100, 100};
        Vector2 pivot{0.5f, 0.5f};
    };
    struct ComponentData {
        const ComponentTypeInfo* type = nullptr;  // null only in data checked without the factory
        std::string typeName;
        nlohmann::json fields = nlohmann::json::object();
    };
    struct ObjectData {
        int id = 0;
        int parent = -1;  // index into `objects`, -1 for a root
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position;
        Vector3 scale{1, 1, 1};
        Vector3 rotation;
        std::optional<RectValues> rect;
        std::vector<ComponentData> components;
    };

    std::vector<ObjectData> objects;

    std::vector<int> Roots() const;
    int IndexOfId(int id) const;

    enum class Shape { Template, Scene };  // a template has exactly one root
    // Reads and checks the JSON form (docs/bundles.md): ids, parents, references, and - unless
    // `checkComponents` is false (the packer, which does not know the shell's types) - that
    // every component type and field is registered and every value has its field's type.
    static std::shared_ptr<ObjectTreeData> Parse(std::string_view text, Shape shape, std::string& error,
                                                 bool checkComponents = true);
    nlohmann::json ToJson() const;
    // Rebuilds the id index after `objects` was filled directly.
    void Reindex();

  private:
    std::map<int, int> m_indexOfId;
};

}  // namespace hall::engine
