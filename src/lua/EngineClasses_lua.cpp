// What Lua sees of the engine's object model.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/assets/ComponentFactory.h"
#include "engine/physics/Collider.h"
#include "lua/ClassBuilder.h"
#include "lua/StackGuard.h"

namespace hall::lua {

using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::Transform;

namespace {

// The first live component of the object that is of the Lua class `type` or derives from it;
// a component whose class Lua does not know is matched by its type name alone.
Component* FindComponentOf(const State& state, GameObject& go, const std::string& type) {
    const ClassInfo* wanted = state.FindClass(type);
    for (const auto& component : go.Components()) {
        Component* c = component.get();
        if (c->IsDestroying()) continue;
        if (wanted && wanted->castObject && wanted->castObject(c)) return c;
        if (!wanted && type == c->TypeName()) return c;
    }
    return nullptr;
}

// Adds a component of a type the component factory creates: `type` is the factory's name or
// a Lua class name of such a type.
Component* AddComponentOf(const State& state, GameObject& go, const std::string& type) {
    const auto& factory = engine::ComponentFactory::Instance();
    const engine::ComponentTypeInfo* info = factory.Find(type);
    if (!info) {
        const ClassInfo* known = state.FindClass(type);
        if (known && known->isEngine) info = factory.Find(known->type);
    }
    if (!info) throw std::runtime_error("'" + type + "' is not a component type scripts can add");
    if (go.IsDestroying()) throw std::runtime_error("cannot add " + type + " to a destroyed object");
    return go.AttachComponent(info->create());
}

}  // namespace

void State::RegisterEngineClasses() {
    StackGuard guard(L(), "RegisterEngineClasses");

    Class<Object>("Object")
        .Property(
            "name", [](Object& o) { return o.GetName(); }, [](Object& o, std::string n) { o.SetName(n); })
        .Method("GetInstanceID", [](Object& o) { return static_cast<double>(o.Id().index); })
        .Static("Destroy",
                [](Object* o, std::optional<float> delay) { engine::Destroy(o, delay.value_or(0)); })
        .Static("DestroyImmediate", [](Object* o) { engine::DestroyImmediate(o); })
        .Static("DontDestroyOnLoad", [](GameObject& go) { engine::DontDestroyOnLoad(&go); });

    Class<GameObject, Object>("GameObject")
        .Factory([](std::optional<std::string> name) {
            return GameObject::Create(name.value_or("New Game Object"));
        })
        .Static("Find", [](const std::string& name) { return GameObject::Find(name); })
        .Static("FindWithTag", [](const std::string& tag) { return GameObject::FindWithTag(tag); })
        .Static("FindGameObjectsWithTag",
                [](const std::string& tag) { return GameObject::FindGameObjectsWithTag(tag); })
        .Property("transform", &GameObject::transform)
        .Property("tag", &GameObject::tag, [](GameObject& go, std::string tag) { go.SetTag(std::move(tag)); })
        .Property("layer", &GameObject::layer, &GameObject::SetLayer)
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Method("SetActive", &GameObject::SetActive)
        .Method("CompareTag", &GameObject::CompareTag)
        .Method("GetComponent",
                [this](GameObject& go, const std::string& type) { return FindComponentOf(*this, go, type); })
        .Method(
            "AddComponent",
            [this](GameObject& go, const std::string& type) { return AddComponentOf(*this, go, type); },
            [this](GameObject& go, TableRef type) {
                const ClassInfo* info = ClassOfTable(type);
                if (!info) throw std::runtime_error("AddComponent takes a class or a type name");
                return AddComponentOf(*this, go, info->name);
            });

    Class<Component, Object>("Component")
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform)
        .Property(
            "name", [](Component& c) { return c.GetName(); },
            [](Component& c, std::string n) { c.gameObject()->SetName(std::move(n)); })
        .Property("enabled", &Component::enabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::isActiveAndEnabled);

    Class<Transform, Component>("Transform")
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p); })
        .Property("childCount", &Transform::childCount)
        .Property("root", &Transform::root)
        .Field("localPosition", &Transform::localPosition)
        .Field("localScale", &Transform::localScale)
        .Field("localEulerAngles", &Transform::localEulerAngles)
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Method("SetParent",
                [](Transform& t, Transform* p, std::optional<bool> worldPositionStays) {
                    t.SetParent(p, worldPositionStays.value_or(true));
                })
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find)
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("IsChildOf", &Transform::IsChildOf);

    Class<engine::Camera, Component>("Camera")
        .Field("orthographicSize", &engine::Camera::orthographicSize)
        .Method("ScreenToWorldPoint", &engine::Camera::ScreenToWorldPoint);

    Class<engine::Collider, Component>("Collider")
        .Field("isTrigger", &engine::Collider::isTrigger)
        .Field("center", &engine::Collider::center)
        .Field("size", &engine::Collider::size);
}

}  // namespace hall::lua
