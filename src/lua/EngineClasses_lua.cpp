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
    // The result picks the way of matching for the whole loop: with a known class the cast
    // decides, without one the type name does. A known class that has no castObject matches
    // nothing.
    const ClassInfo* wanted = state.FindClass(type);
    for (const auto& component : go.Components()) {
        Component* c = component.get();
        // A component being destroyed is passed over rather than ending the search, so a live one
        // of the same class further on is still found.
        if (c->IsDestroying()) continue;
        // The checked downcast also accepts derived classes, so asking for "Component" gives the
        // first live component of whatever class.
        if (wanted && wanted->castObject && wanted->castObject(c)) return c;
        // This is an exact comparison, so a type derived from the named one does not match here.
        if (!wanted && type == c->TypeName()) return c;
    }
    // PushEngineObject turns a null pointer into nil, which is what scripts test for. A found
    // component goes out as Component*, yet its handle gets the class looked up for its dynamic
    // type, so scripts need no cast.
    return nullptr;
}

// Adds a component of a type the component factory creates: `type` is the factory's name or
// a Lua class name of such a type.
Component* AddComponentOf(const State& state, GameObject& go, const std::string& type) {
    // Two lookups are tried in turn: the text as the factory's own name, then as a Lua class name
    // translated to its C++ type. The second one matters where a class goes by another name in Lua
    // than in the factory.
    const auto& factory = engine::ComponentFactory::Instance();
    const engine::ComponentTypeInfo* info = factory.Find(type);
    if (!info) {
        const ClassInfo* known = state.FindClass(type);
        // A class outside the engine's object model is not looked up. An engine class the factory
        // does not know leaves info null and ends in the error below.
        if (known && known->isEngine) info = factory.Find(known->type);
    }
    if (!info) throw std::runtime_error("'" + type + "' is not a component type scripts can add");
    // Both checks come before create(), so no component is built when the call is going to fail.
    if (go.IsDestroying()) throw std::runtime_error("cannot add " + type + " to a destroyed object");
    return go.AttachComponent(info->create());
}

}  // namespace

// A class may be mentioned before its own registration: GameObject's transform property names
// Transform, which is registered further down and stands as a placeholder until then. The base
// given as second template argument decides which member tables a lookup falls back to.
void State::RegisterEngineClasses() {
    StackGuard guard(L(), "RegisterEngineClasses");

    // Destroy and its siblings are static, so scripts write Object.Destroy(obj). An instance
    // lookup searches only methods and getters, so obj.Destroy is nil. Derived classes reach the
    // statics through the chain, as in GameObject.Destroy(obj).
    Class<Object>("Object")
        .Doc("Base of every engine object; a handle that errs once the object is destroyed.")
        .Property(
            "name", [](Object& o) { return o.GetName(); }, [](Object& o, std::string n) { o.SetName(n); })
        .Doc("The object's name.")
        .Method("GetInstanceID", [](Object& o) { return static_cast<double>(o.Id().index); })
        .Doc("The object's id, unique among live objects.")
        .Static("Destroy",
                [](Object* o, std::optional<float> delay) { engine::Destroy(o, delay.value_or(0)); })
        .Doc(
            "Destroy(obj[, delay = 0]): destroys the object (or component) at the end of the frame or after "
            "delay seconds.")
        .Static("DestroyImmediate", [](Object* o) { engine::DestroyImmediate(o); })
        .Doc("Destroys the object now.")
        .Static("DontDestroyOnLoad", [](GameObject& go) { engine::DontDestroyOnLoad(&go); })
        .Doc("Keeps the object when other scenes load.");

    // The lambdas of GetComponent and AddComponent capture this State by pointer, so the State has
    // to outlive each call made to them. The optional name falls back only when it is left out:
    // GameObject("") asks for an empty name, GameObject() for "New Game Object".
    Class<GameObject, Object>("GameObject")
        .Doc("A scene object: a transform and components.")
        .Factory([](std::optional<std::string> name) {
            return GameObject::Create(name.value_or("New Game Object"));
        })
        .Doc("GameObject([name = \"New Game Object\"]): a new active object in the active scene.")
        .Static("Find", [](const std::string& name) { return GameObject::Find(name); })
        .Doc("The active object of that name, or nil.")
        .Static("FindWithTag", [](const std::string& tag) { return GameObject::FindWithTag(tag); })
        .Doc("An active object carrying the tag, or nil.")
        .Static("FindGameObjectsWithTag",
                [](const std::string& tag) { return GameObject::FindGameObjectsWithTag(tag); })
        .Doc("Every active object carrying the tag.")
        .Property("transform", &GameObject::transform)
        .Doc("Its transform.")
        .Property("tag", &GameObject::tag, [](GameObject& go, std::string tag) { go.SetTag(std::move(tag)); })
        .Doc("Its tag.")
        .Property("layer", &GameObject::layer, &GameObject::SetLayer)
        .Doc("Its layer number.")
        .Property("activeSelf", &GameObject::activeSelf)
        .Doc("Whether it is set active itself.")
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Doc("Whether it and all its parents are active.")
        .Method("SetActive", &GameObject::SetActive)
        .Doc("Shows or hides the object (and what lies below it).")
        .Method("CompareTag", &GameObject::CompareTag)
        .Doc("Whether it carries the tag.")
        .Method("GetComponent",
                [this](GameObject& go, const std::string& type) { return FindComponentOf(*this, go, type); })
        .Doc("GetComponent(typeName): its first live component of that class (or a derived one), or nil.")
        .Method(
            "AddComponent",
            [this](GameObject& go, const std::string& type) { return AddComponentOf(*this, go, type); },
            [this](GameObject& go, TableRef type) {
                // This overload takes the class table itself, as in AddComponent(Camera).
                // ClassOfTable maps the table back to its ClassInfo, and a plain table that
                // belongs to no class gives null and the error below.
                const ClassInfo* info = ClassOfTable(type);
                if (!info) throw std::runtime_error("AddComponent takes a class or a type name");
                // Passing the Lua name on makes both overloads share one path, so a class and its
                // name given as text find the same component type and fail with the same messages.
                return AddComponentOf(*this, go, info->name);
            })
        .Doc(
            "AddComponent(Class or typeName): adds a new component of a type scripts can add (see the list "
            "above) and returns it.");

    // Component registers a "name" of its own, which hides the one from Object because a class's
    // own tables are searched before those of its base. Writing it renames the GameObject the
    // component sits on.
    Class<Component, Object>("Component")
        .Doc("Base of the components an object carries.")
        .Property("gameObject", &Component::gameObject)
        .Doc("The object it is on.")
        .Property("transform", &Component::transform)
        .Doc("The object's transform.")
        .Property(
            "name", [](Component& c) { return c.GetName(); },
            [](Component& c, std::string n) { c.gameObject()->SetName(std::move(n)); })
        .Doc("The object's name.")
        .Property("enabled", &Component::enabled, &Component::SetEnabled)
        .Doc("Whether it takes part in the frame's calls.")
        .Property("isActiveAndEnabled", &Component::isActiveAndEnabled)
        .Doc("Whether it is enabled and its object active in the hierarchy.");

    // The parent setter is a lambda around SetParent with one argument, because an assignment
    // carries a single value; a script that wants to choose worldPositionStays calls the SetParent
    // method. Assigning nil passes a null parent, which moves the transform to the root. The local
    // values are bound as fields, while position goes through a getter and SetPosition.
    Class<Transform, Component>("Transform")
        .Doc("Position, rotation, scale and place in the hierarchy.")
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p); })
        .Doc("The parent transform (nil at the root); setting it keeps the world position.")
        .Property("childCount", &Transform::childCount)
        .Doc("Number of children.")
        .Property("root", &Transform::root)
        .Doc("The topmost transform above it.")
        .Field("localPosition", &Transform::localPosition)
        .Doc("Position relative to the parent.")
        .Field("localScale", &Transform::localScale)
        .Doc("Scale relative to the parent.")
        .Field("localEulerAngles", &Transform::localEulerAngles)
        .Doc("Rotation relative to the parent, in degrees.")
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Doc("Position in the world.")
        .Method("SetParent",
                [](Transform& t, Transform* p, std::optional<bool> worldPositionStays) {
                    // The optional keeps an explicit false apart from an omitted argument:
                    // SetParent(p) passes true, SetParent(p, false) passes false.
                    t.SetParent(p, worldPositionStays.value_or(true));
                })
        .Doc(
            "SetParent(parent[, worldPositionStays = true]): moves it below another transform (nil: the "
            "root).")
        .Method("GetChild", &Transform::GetChild)
        .Doc("The child transform at a 0-based index.")
        .Method("Find", &Transform::Find)
        .Doc("The descendant at the slash-separated path of names, or nil.")
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Doc("Its 0-based place among its parent's children.")
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Doc("Moves it to a 0-based place among its siblings.")
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Doc("Moves it first among its siblings.")
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Doc("Moves it last among its siblings.")
        .Method("IsChildOf", &Transform::IsChildOf)
        .Doc("Whether it is the given transform or lies below it.");

    // Members that are not listed here come from the bases. Reading camera.name misses in Camera's
    // methods and in those of its bases, then misses in Camera's getters and hits in Component's,
    // so Object's getter is not reached.
    Class<engine::Camera, Component>("Camera")
        .Doc("A camera of the scene.")
        .Field("orthographicSize", &engine::Camera::orthographicSize)
        .Doc("Half the height of the view in world units.")
        .Method("ScreenToWorldPoint", &engine::Camera::ScreenToWorldPoint)
        .Doc("A screen point in world coordinates.");

    // No factory is bound, so scripts do not construct a collider directly; they get one from a
    // GameObject. GetComponent("Collider") also returns components of derived collider types,
    // through the checked downcast.
    Class<engine::Collider, Component>("Collider")
        .Doc("An axis-aligned box volume; as a trigger it reports enter, stay and exit at fixed steps.")
        .Field("isTrigger", &engine::Collider::isTrigger)
        .Doc("Whether it reports contacts to its object's trigger listeners.")
        .Field("center", &engine::Collider::center)
        .Doc("Centre of the box relative to the object.")
        .Field("size", &engine::Collider::size)
        .Doc("Size of the box.");
}

}  // namespace hall::lua
