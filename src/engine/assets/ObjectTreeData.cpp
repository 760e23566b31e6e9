/*
 * Converts between the JSON form of an object tree and a flat vector in which each object holds
 * its parent's index. Parse makes two passes: the first reads and checks the objects one at a
 * time, entering each in the id index as it is stored, and the second checks the references
 * between objects against the finished index. It stops at the first problem and returns null, so a
 * partly read tree never reaches the caller. ToJson goes the other way, turning parent indices
 * back into ids. IndexOfId is only as current as the index, which Parse fills and Reindex
 * rebuilds.
 */
#include "engine/assets/ObjectTreeData.h"

#include <functional>
#include <set>

#include "engine/assets/BundleJson.h"
#include "engine/assets/ComponentFactory.h"

namespace hall::engine {

using nlohmann::json;

// Recognises a reference by its exact shape: {"ref": 3} or {"ref": 3, "component": "Image"}. An
// object with an extra key, or whose "ref" is not an integer, counts as ordinary field data, and
// CheckRefs then looks inside it instead of resolving it.
bool IsTemplateRef(const json& value) {
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_number_integer()) return false;
    if (value.size() == 1) return true;
    return value.size() == 2 && value.contains("component") && value["component"].is_string();
}

std::vector<int> ObjectTreeData::Roots() const {
    std::vector<int> roots;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].parent < 0) roots.push_back(static_cast<int>(i));
    return roots;
}

// Clearing first drops the ids of objects that are gone. If two objects share an id, the later
// index replaces the earlier one; duplicates are refused only in Parse.
void ObjectTreeData::Reindex() {
    m_indexOfId.clear();
    for (size_t i = 0; i < objects.size(); ++i)
        m_indexOfId[objects[i].id] = static_cast<int>(i);
}

int ObjectTreeData::IndexOfId(int id) const {
    auto it = m_indexOfId.find(id);
    return it == m_indexOfId.end() ? -1 : it->second;
}

namespace {

// Fills `size` consecutive floats starting at `out`. Callers pass the address of a vector's x, so
// this relies on the other components following it in memory. A missing key counts as success and
// leaves the defaults in place. A bad element can leave earlier ones already written, which does
// no harm in Parse because the whole result is dropped.
bool ReadVector(const json& object, const char* key, size_t size, float* out, std::string& error,
                const std::string& where) {
    if (!object.contains(key)) return true;
    const json& v = object[key];
    if (!v.is_array() || v.size() != size) {
        error = where + ": '" + key + "' must be an array of " + std::to_string(size) + " numbers";
        return false;
    }
    for (size_t i = 0; i < size; ++i) {
        if (!v[i].is_number()) {
            error = where + ": '" + key + "' must be an array of " + std::to_string(size) + " numbers";
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

// Searches at every depth, since a reference may sit inside an array or a nested object. The key
// alone decides; its value is not looked at.
bool HasLiveRef(const json& value) {
    if (value.is_object() && value.contains("$object")) return true;
    if (value.is_structured())
        for (const auto& item : value)
            if (HasLiveRef(item)) return true;
    return false;
}

// Walks a field value and checks every reference in it.
bool CheckRefs(const json& value, const std::function<std::string(const json&)>& checkRef,
               std::string& error) {
    if (value.is_object()) {
        if (value.contains("$object")) {
            error = "references to live objects are not allowed in data";
            return false;
        }
        // The callback judges a recognised reference as a whole and returns an empty string when
        // it is valid, so the walk does not descend into it.
        if (IsTemplateRef(value)) {
            error = checkRef(value);
            return error.empty();
        }
        for (const auto& [key, item] : value.items())
            if (!CheckRefs(item, checkRef, error)) return false;
    } else if (value.is_array()) {
        for (const auto& item : value)
            if (!CheckRefs(item, checkRef, error)) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<ObjectTreeData> ObjectTreeData::Parse(std::string_view text, Shape shape, std::string& error,
                                                      bool checkComponents) {
    // Nesting is limited before anything recurses over the data (the checks and copies below).
    json doc = BundleJson::Parse(text, error);
    if (doc.is_discarded()) return nullptr;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() ||
        doc["objects"].empty()) {
        error = "expected an object with a non-empty array 'objects'";
        return nullptr;
    }
    auto data = std::make_shared<ObjectTreeData>();
    const ComponentFactory& factory = ComponentFactory::Instance();
    for (const json& item : doc["objects"]) {
        // Until the id has been read, messages count objects by position from 1; after that they
        // name the id.
        std::string where = "object #" + std::to_string(data->objects.size() + 1);
        if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer()) {
            error = where + ": needs an integer 'id'";
            return nullptr;
        }
        ObjectData object;
        object.id = item["id"].get<int>();
        where = "object " + std::to_string(object.id);
        if (data->m_indexOfId.count(object.id)) {
            error = where + ": the id is used twice";
            return nullptr;
        }
        if (item.contains("parent") && !item["parent"].is_null()) {
            if (!item["parent"].is_number_integer()) {
                error = where + ": 'parent' must be the id of an earlier object";
                return nullptr;
            }
            // Only objects already stored are in the index, so a later object, or this object
            // itself, is not found as a parent. That keeps parents before their children and rules
            // out cycles. The id becomes an index here: with ids 10 and 20 stored first and
            // second, a parent of 20 is kept as 1.
            int parentIndex = data->IndexOfId(item["parent"].get<int>());
            // The -1 for an unknown id has to be caught here, because stored in `parent` it would
            // turn the object into a root.
            if (parentIndex < 0) {
                error = where + ": its parent " + std::to_string(item["parent"].get<int>()) +
                        " is not an earlier object of the data";
                return nullptr;
            }
            object.parent = parentIndex;
        }
        // An absent key succeeds and keeps the default, so an object without 'tag' stays
        // "Untagged".
        auto text = [&](const char* key, std::string& out) {
            if (!item.contains(key)) return true;
            if (!item[key].is_string()) {
                error = where + ": '" + key + "' must be a string";
                return false;
            }
            out = item[key].get<std::string>();
            return true;
        };
        if (!text("name", object.name) || !text("tag", object.tag)) return nullptr;
        if (item.contains("layer")) {
            if (!item["layer"].is_number_integer()) {
                error = where + ": 'layer' must be an integer";
                return nullptr;
            }
            object.layer = item["layer"].get<int>();
        }
        if (item.contains("active")) {
            if (!item["active"].is_boolean()) {
                error = where + ": 'active' must be true or false";
                return nullptr;
            }
            object.active = item["active"].get<bool>();
        }
        if (!ReadVector(item, "position", 3, &object.position.x, error, where) ||
            !ReadVector(item, "scale", 3, &object.scale.x, error, where) ||
            !ReadVector(item, "rotation", 3, &object.rotation.x, error, where))
            return nullptr;
        if (item.contains("rect")) {
            const json& r = item["rect"];
            if (!r.is_object()) {
                error = where + ": 'rect' must be an object";
                return nullptr;
            }
            // Starts from the RectValues defaults, so an empty 'rect' still gives the object a
            // rectangle, centred anchors and a size of 100 by 100 included.
            RectValues rect;
            if (!ReadVector(r, "anchorMin", 2, &rect.anchorMin.x, error, where) ||
                !ReadVector(r, "anchorMax", 2, &rect.anchorMax.x, error, where) ||
                !ReadVector(r, "anchoredPosition", 2, &rect.anchoredPosition.x, error, where) ||
                !ReadVector(r, "sizeDelta", 2, &rect.sizeDelta.x, error, where) ||
                !ReadVector(r, "pivot", 2, &rect.pivot.x, error, where))
                return nullptr;
            object.rect = rect;
        }
        if (item.contains("components")) {
            if (!item["components"].is_array()) {
                error = where + ": 'components' must be an array";
                return nullptr;
            }
            for (const json& c : item["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    error = where + ": every component needs a 'type'";
                    return nullptr;
                }
                ComponentData component;
                component.typeName = c["type"].get<std::string>();
                if (c.contains("fields")) {
                    if (!c["fields"].is_object()) {
                        error = where + ": the fields of " + component.typeName + " must be an object";
                        return nullptr;
                    }
                    component.fields = c["fields"];
                }
                // Only copies of live objects may point at live objects; data from a bundle may not.
                if (HasLiveRef(component.fields)) {
                    error = where + ": references to live objects are not allowed in data";
                    return nullptr;
                }
                // Without this check `type` stays null and field names and value kinds are
                // accepted as given; the reference checks below still run.
                if (checkComponents) {
                    component.type = factory.Find(component.typeName);
                    if (!component.type) {
                        error = where + ": unknown component type '" + component.typeName + "'";
                        return nullptr;
                    }
                    // Only fields present in the data are checked, so a component may leave out
                    // any of its fields.
                    for (const auto& [key, value] : component.fields.items()) {
                        const ComponentField* field = component.type->FindField(key);
                        if (!field) {
                            error =
                                where + ": component " + component.typeName + " has no field '" + key + "'";
                            return nullptr;
                        }
                        if (!field->check(value)) {
                            error = where + ": field '" + key + "' of " + component.typeName +
                                    " has a value of the wrong kind";
                            return nullptr;
                        }
                    }
                }
                object.components.push_back(std::move(component));
            }
        }
        // The size before the push is the index the object is about to get, so this must come
        // before push_back.
        data->m_indexOfId[object.id] = static_cast<int>(data->objects.size());
        data->objects.push_back(std::move(object));
    }
    // The first object can never have a parent, because nothing is stored before it. There is thus
    // always at least one root, and this test refuses data with two or more.
    if (shape == Shape::Template && data->Roots().size() != 1) {
        error = "a template has exactly one root object (this data has " +
                std::to_string(data->Roots().size()) + ")";
        return nullptr;
    }
    // References are checked once every id is known: they may point forwards.
    for (const ObjectData& object : data->objects) {
        for (const ComponentData& component : object.components) {
            auto checkRef = [&](const json& ref) -> std::string {
                int target = data->IndexOfId(ref["ref"].get<int>());
                std::string where = "object " + std::to_string(object.id) + ", " + component.typeName;
                if (target < 0)
                    return where + ": references missing object " + std::to_string(ref["ref"].get<int>());
                // A reference without a component name needs only an existing target.
                if (!ref.contains("component")) return {};
                std::string type = ref["component"].get<std::string>();
                // Neither type has to be listed among the target's components: a Transform is
                // accepted on every object, a RectTransform on one that has a `rect`.
                if (type == "Transform" || (type == "RectTransform" && data->objects[target].rect)) return {};
                for (const ComponentData& c : data->objects[target].components)
                    if (c.typeName == type) return {};
                return where + ": references a " + type + " that object " +
                       std::to_string(ref["ref"].get<int>()) + " does not have";
            };
            if (!CheckRefs(component.fields, checkRef, error)) {
                // Messages from checkRef already begin with "object " and the id; the prefix is
                // added only to others, so the id is not given twice.
                if (error.rfind("object ", 0) != 0)
                    error = "object " + std::to_string(object.id) + ": " + error;
                return nullptr;
            }
        }
    }
    return data;
}

// Parent, tag, layer and active are left out when they equal the defaults that Parse starts from,
// so reading the result restores them. Position, scale and rotation are written even at their
// defaults.
json ObjectTreeData::ToJson() const {
    json list = json::array();
    for (const ObjectData& object : objects) {
        json item = {{"id", object.id}, {"name", object.name}};
        if (object.parent >= 0) item["parent"] = objects[object.parent].id;
        if (object.tag != "Untagged") item["tag"] = object.tag;
        if (object.layer != 0) item["layer"] = object.layer;
        if (!object.active) item["active"] = false;
        item["position"] = {object.position.x, object.position.y, object.position.z};
        item["scale"] = {object.scale.x, object.scale.y, object.scale.z};
        item["rotation"] = {object.rotation.x, object.rotation.y, object.rotation.z};
        // Written in full even when every value is a default, because the presence of 'rect' is
        // itself information.
        if (object.rect) {
            const RectValues& r = *object.rect;
            item["rect"] = {{"anchorMin", {r.anchorMin.x, r.anchorMin.y}},
                            {"anchorMax", {r.anchorMax.x, r.anchorMax.y}},
                            {"anchoredPosition", {r.anchoredPosition.x, r.anchoredPosition.y}},
                            {"sizeDelta", {r.sizeDelta.x, r.sizeDelta.y}},
                            {"pivot", {r.pivot.x, r.pivot.y}}};
        }
        json components = json::array();
        // Fields are copied as they stand. A "$object" reference in them is therefore written too,
        // and Parse would refuse that output.
        for (const ComponentData& c : object.components)
            components.push_back({{"type", c.typeName}, {"fields", c.fields}});
        if (!components.empty()) item["components"] = components;
        list.push_back(item);
    }
    return json{{"objects", list}};
}

}  // namespace hall::engine
