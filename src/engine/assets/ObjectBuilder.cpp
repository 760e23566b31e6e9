/*
 * Turns object-tree data into live objects and live objects back into such data; copying a live
 * object is a capture followed by a build. Build works in passes, as references may point at
 * objects and components later in the list: it creates the objects, creates the components, fills
 * their fields, attaches them and last sets the roots' active flags. Capture likewise numbers the
 * whole tree before it writes a field. BuildRefs and TreeRefs are the two ends of the reference
 * format, so a change to one must be matched in the other.
 */
#include "engine/assets/ObjectBuilder.h"

#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/RectTransform.h"

namespace hall::engine {

using nlohmann::json;

namespace {

// Resolves against Build's own lists, which it holds by reference, so it must not outlive that
// call. It can find a component from those lists only until Build attaches it and so moves the
// pointer out.
class BuildRefs : public TemplateRefs {
  public:
    BuildRefs(const ObjectTreeData& data, const std::vector<GameObject*>& objects,
              const std::vector<std::vector<std::unique_ptr<Component>>>& components)
        : m_data(data), m_objects(objects), m_components(components) {}

    Object* Resolve(const json& value) const override {
        if (value.is_object() && value.contains("$object")) {
            const json& id = value["$object"];
            return Object::Resolve(ObjectId{id[0].get<uint32_t>(), id[1].get<uint32_t>()});
        }
        if (!IsTemplateRef(value)) return nullptr;
        int index = m_data.IndexOfId(value["ref"].get<int>());
        if (index < 0) return nullptr;
        GameObject* object = m_objects[static_cast<size_t>(index)];
        if (!value.contains("component")) return object;
        std::string type = value["component"].get<std::string>();
        if (type == "Transform") return object->transform();
        if (type == "RectTransform") return object->GetComponent<RectTransform>();
        const auto& list = m_data.objects[static_cast<size_t>(index)].components;
        // Both lists run in step, so the position found in the data picks the component; the first
        // of a type wins.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].typeName == type) return m_components[static_cast<size_t>(index)][i].get();
        return nullptr;
    }

  private:
    const ObjectTreeData& m_data;
    const std::vector<GameObject*>& m_objects;
    const std::vector<std::vector<std::unique_ptr<Component>>>& m_components;
};

class TreeRefs : public CaptureRefs {
  public:
    // Capture must fill this for the whole tree before the first Write; an object missing here is
    // taken to be outside the tree.
    std::map<const GameObject*, int> ids;
    json Write(const Object* target) override {
        if (!target) return nullptr;
        if (auto* go = dynamic_cast<const GameObject*>(target)) {
            auto it = ids.find(go);
            if (it != ids.end()) return json{{"ref", it->second}};
        } else if (auto* c = dynamic_cast<const Component*>(target)) {
            auto it = ids.find(c->gameObject());
            if (it != ids.end()) {
                if (dynamic_cast<const Transform*>(c))
                    return json{{"ref", it->second}, {"component", "Transform"}};
                if (const ComponentTypeInfo* info = ComponentFactory::Instance().Find(typeid(*c)))
                    return json{{"ref", it->second}, {"component", info->name}};
            }
        }
        // Reached by targets outside the tree, and by a component inside it whose type is not
        // registered: the copy then refers to the original's live component.
        return json{{"$object", {target->Id().index, target->Id().generation}}};
    }
};

void WarnUnregistered(const Component& c) {
    static std::set<std::string> warned;
    std::string type = typeid(c).name();
    if (warned.insert(type).second)
        PlatformLog::Warning(std::string("A copy leaves out components of the unregistered type ") +
                             c.TypeName());
}

}  // namespace

std::vector<GameObject*> ObjectBuilder::Build(const ObjectTreeData& data, Transform* parent) {
    const size_t n = data.objects.size();
    std::vector<GameObject*> objects(n, nullptr);
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < n; ++i) {
        const auto& od = data.objects[i];
        GameObject* go = GameObject::Create(od.name);
        go->SetTag(od.tag);
        go->SetLayer(od.layer);
        Transform* t = go->transform();
        t->localPosition = od.position;
        t->localScale = od.scale;
        t->localEulerAngles = od.rotation;
        if (od.parent < 0) {
            go->SetActive(false);  // no creation hook runs before the whole tree is built
            roots.push_back(go);
        } else {
            // A child can take its own flag at once, since its root stays inactive until the last
            // loop.
            go->SetActive(od.active);
            // The parent must come before its children in the data; its pointer here would still
            // be null otherwise.
            t->SetParent(objects[static_cast<size_t>(od.parent)]->transform(), false);
        }
        if (od.rect) {
            auto* rect = go->AddComponent<RectTransform>();
            rect->SetAnchorMin(od.rect->anchorMin);
            rect->SetAnchorMax(od.rect->anchorMax);
            rect->SetAnchoredPosition(od.rect->anchoredPosition);
            rect->SetSizeDelta(od.rect->sizeDelta);
            rect->SetPivot(od.rect->pivot);
        }
        objects[i] = go;
    }
    // Made in full before a field is read, so that two components can refer to each other. An
    // unknown type leaves null in its place, which keeps these lists in step with the data's.
    std::vector<std::vector<std::unique_ptr<Component>>> components(n);
    for (size_t i = 0; i < n; ++i)
        for (const auto& cd : data.objects[i].components)
            components[i].push_back(cd.type ? cd.type->create() : nullptr);
    BuildRefs refs(data, objects, components);
    for (size_t i = 0; i < n; ++i) {
        const auto& list = data.objects[i].components;
        for (size_t k = 0; k < list.size(); ++k) {
            Component* c = components[i][k].get();
            if (!c) continue;
            for (const auto& [key, value] : list[k].fields.items()) {
                const ComponentField* field = list[k].type->FindField(key);
                if (!field) continue;
                // A value that throws is logged, and the remaining fields are still read.
                try {
                    field->read(*c, value, refs);
                } catch (const std::exception& e) {
                    PlatformLog::Error("Field " + key + " of " + list[k].typeName + " on " +
                                       data.objects[i].name + " could not be set: " + e.what());
                }
            }
        }
    }
    // Comes after the field pass because the move empties the slots that BuildRefs resolves from.
    for (size_t i = 0; i < n; ++i)
        for (auto& c : components[i])
            if (c) objects[i]->AttachComponent(std::move(c));
    // Counts roots in the order the first loop stored them: with parents -1, 0, -1, objects 0 and
    // 2 are roots[0] and roots[1].
    size_t rootIndex = 0;
    for (size_t i = 0; i < n; ++i) {
        if (data.objects[i].parent >= 0) continue;
        GameObject* root = roots[rootIndex++];
        // Done before the flag is set, so the root is already in its final place when it turns
        // active.
        if (parent) root->transform()->SetParent(parent, false);
        root->SetActive(data.objects[i].active);
    }
    return roots;
}

std::shared_ptr<ObjectTreeData> ObjectBuilder::Capture(const GameObject& root) {
    std::vector<const GameObject*> order;
    std::vector<int> parents;
    TreeRefs refs;
    std::vector<std::pair<const GameObject*, int>> stack{{&root, -1}};
    while (!stack.empty()) {
        auto [go, parent] = stack.back();
        stack.pop_back();
        refs.ids[go] = static_cast<int>(order.size()) + 1;
        parents.push_back(parent);
        int index = static_cast<int>(order.size());
        order.push_back(go);
        const auto& children = go->transform()->Children();
        // Pushed in reverse so that the first child is taken first, with parents ahead of their
        // children as Build needs. A root with children A and B, and C under A, gives the order
        // root, A, C, B with ids 1 to 4 and parents -1, 0, 1, 0.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back((*it)->gameObject(), index);
    }
    auto data = std::make_shared<ObjectTreeData>();
    const ComponentFactory& factory = ComponentFactory::Instance();
    for (size_t i = 0; i < order.size(); ++i) {
        const GameObject* go = order[i];
        ObjectTreeData::ObjectData od;
        od.id = static_cast<int>(i) + 1;
        // An index into the list, not an id; -1 marks the root.
        od.parent = parents[i];
        od.name = go->GetName();
        od.tag = go->tag();
        od.layer = go->layer();
        od.active = go->activeSelf();
        od.position = go->transform()->localPosition;
        od.scale = go->transform()->localScale;
        od.rotation = go->transform()->localEulerAngles;
        for (const auto& owned : go->Components()) {
            const Component& c = *owned;
            // The transform travels as the three values above, and a component being destroyed is
            // not copied.
            if (&c == go->transform() || c.IsDestroying()) continue;
            if (auto* rect = dynamic_cast<const RectTransform*>(&c)) {
                od.rect =
                    ObjectTreeData::RectValues{rect->anchorMin(), rect->anchorMax(), rect->anchoredPosition(),
                                               rect->sizeDelta(), rect->pivot()};
                continue;
            }
            const ComponentTypeInfo* info = factory.Find(typeid(c));
            if (!info) {
                WarnUnregistered(c);
                continue;
            }
            ObjectTreeData::ComponentData cd;
            cd.type = info;
            cd.typeName = info->name;
            // A field without a writer is left out, so the copy keeps what create gave it.
            for (const auto& field : info->fields)
                if (field.write) cd.fields[field.name] = field.write(c, refs);
            od.components.push_back(std::move(cd));
        }
        data->objects.push_back(std::move(od));
    }
    data->Reindex();
    return data;
}

// Builds all the template's roots, but renames and returns only the first.
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent) {
    std::vector<GameObject*> roots = ObjectBuilder::Build(original.data(), parent);
    if (roots.empty()) return nullptr;
    roots.front()->SetName(roots.front()->GetName() + "(Clone)");
    return roots.front();
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    std::shared_ptr<ObjectTreeData> data = ObjectBuilder::Capture(original);
    // The captured position is relative to the original's parent, which the copy does not get
    // here, so position() replaces it. The list is never empty, as Capture starts from the root.
    if (!parent) data->objects.front().position = original.transform()->position();
    std::vector<GameObject*> roots = ObjectBuilder::Build(*data, parent);
    if (roots.empty()) return nullptr;
    roots.front()->SetName(original.GetName() + "(Clone)");
    return roots.front();
}

}  // namespace hall::engine
