/*
 * Creates scene objects, attaches their components, passes activation down the transform tree, and
 * finds and destroys objects through the current Engine. An object's effective state,
 * m_activeInHierarchy, combines its own flag with its parent's and is stored rather than computed
 * on reading, so each change has to be pushed to the descendants. Component hooks run in the
 * middle of these operations and may destroy or rearrange the very objects being worked on. For
 * that reason the code keeps ids or WeakRefs across hook calls and checks them again afterwards.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/LayoutGeneration.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace hall::engine {

// The transform is put in place directly, without AttachComponent, so it is the first entry of
// m_components and m_transform is set before any other component can be attached. Its awake and
// enable flags start as delivered.
GameObject::GameObject(std::string name, Scene* scene) : m_scene(scene) {
    m_name = std::move(name);
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = this;
    transform->m_awoken = true;
    transform->m_enableDelivered = true;
    m_transform = transform.get();
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine& engine = Engine::Current();
    // Without a scene given or active, an untitled one is made and becomes the active scene, so
    // later calls reuse it.
    if (!scene) {
        if (!engine.m_activeScene) {
            engine.m_scenes.push_back(
                std::make_unique<Scene>(engine.m_nextSceneHandle++, "Untitled", "", -1));
            engine.m_activeScene = engine.m_scenes.back().get();
        }
        scene = engine.m_activeScene;
    }
    // The constructor is private, which rules out make_unique; the engine takes ownership of the
    // new object.
    return engine.AdoptObject(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
}

// Takes ownership, then links and registers the component before its hooks run, so that Awake can
// already reach its object and the other components. On an inactive object no hook runs here;
// UpdateActiveInHierarchy refreshes the component when the object becomes active. Returns null if
// a hook destroyed the component.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Engine& engine = Engine::Current();
    Component* c = component.get();
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    LayoutGeneration::Bump();
    engine.RegisterComponent(c);
    if (m_activeInHierarchy && !m_destroying) {
        // Kept by value, since `c` may point to freed memory once Awake has run.
        ObjectId id = c->Id();
        engine.DeliverAwake(c);
        if (!Object::IsAlive(id)) return nullptr;  // Awake destroyed it
        engine.DeliverEnableState(c);
        if (!Object::IsAlive(id)) return nullptr;
    }
    return c;
}

// Sets the object's own flag; the effective state may stay as it was. Under an inactive parent,
// SetActive(true) is remembered but runs no hooks until the parent is activated. A root counts as
// having an active parent.
void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* parent = m_transform->parent();
    UpdateActiveInHierarchy(parent ? parent->gameObject()->m_activeInHierarchy : true);
}

// Recomputes the effective state and goes down to the children only if it changed. If a parent is
// switched off above a child that is already off by its own flag, the walk stops at that child, as
// nothing below it changes.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_activeSelf;
    if (now == m_activeInHierarchy) return;
    // Stored before the hooks run, so that they read the new state.
    m_activeInHierarchy = now;
    LayoutGeneration::Bump();
    ObjectId self = Id();
    // Hooks may add or remove components: walk a snapshot of handles.
    std::vector<WeakRef<Component>> components;
    for (auto& c : m_components)
        components.emplace_back(c.get());
    for (auto& ref : components) {
        if (Component* c = ref.Get(); c && c != m_transform) c->RefreshActiveState();
        // A hook may have destroyed this object, after which no member may be touched.
        if (!Object::IsAlive(self)) return;
    }
    std::vector<WeakRef<GameObject>> children;
    for (Transform* child : m_transform->m_children)
        children.emplace_back(child->gameObject());
    // Children that a hook has moved elsewhere are left out. The member is passed rather than
    // `now`, because a hook may have called SetActive on this object in the meantime.
    for (auto& ref : children)
        if (GameObject* child = ref.Get(); child && child->m_transform->parent() == m_transform)
            child->UpdateActiveInHierarchy(m_activeInHierarchy);
}

int GameObject::ChildCount() const {
    return m_transform->childCount();
}

GameObject* GameObject::ChildObject(int index) const {
    Transform* child = m_transform->GetChild(index);
    return child ? child->gameObject() : nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (Transform* child : m_transform->m_children)
        child->gameObject()->SetSceneRecursive(scene);
}

namespace {
// Splits the path at its first inner slash: "/Hall/Door/Knob" looks for a root named "Hall" and
// asks its transform for "Door/Knob". Several roots may share a name, so a root that is inactive
// or lacks the rest of the path doesn't end the search.
GameObject* FindRootPath(const std::string& path) {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p = p.substr(1);
    auto slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    for (GameObject* go : Engine::Current().AllObjects()) {
        if (go->transform()->parent() || go->GetName() != rootName) continue;
        if (slash == std::string::npos) {
            if (go->activeInHierarchy()) return go;
            continue;
        }
        Transform* t = go->transform()->Find(p.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

// A slash anywhere selects the path search. "Door" therefore finds an active object at any depth,
// while "/Door" finds just a root.
GameObject* GameObject::Find(const std::string& name) {
    if (name.find('/') != std::string::npos) return FindRootPath(name);
    for (GameObject* go : Engine::Current().AllObjects())
        if (go->activeInHierarchy() && go->GetName() == name) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* go : Engine::Current().AllObjects())
        if (go->activeInHierarchy() && go->m_tag == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::Current().AllObjects())
        if (go->activeInHierarchy() && go->m_tag == tag) out.push_back(go);
    return out;
}

// Queues the object's id with its due time: at time 12 a delay of 2.5 gives 14.5, and a negative
// delay counts as 0. Outside a frame an undelayed request is flushed at once, so the caller must
// not use the object afterwards.
void Destroy(Object* object, float delay) {
    if (!object) return;
    Engine& engine = Engine::Current();
    engine.m_pendingDestroy.push_back({object->Id(), engine.m_time.time + std::max(0.0f, delay)});
    if (!engine.m_inFrame && delay <= 0) engine.FlushDestroys();
}

// Objects and components are taken down through the engine; anything else derived from Object
// releases its asset instead.
void DestroyImmediate(Object* object) {
    if (!object) return;
    Engine& engine = Engine::Current();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        engine.DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        engine.DestroyComponentNow(c);
    } else {
        object->ReleaseAsset();
    }
}

// Moves the whole tree, even when a child is passed, so that parent and children don't end up in
// different scenes.
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine& engine = Engine::Current();
    Transform* root = object->transform()->root();
    root->gameObject()->SetSceneRecursive(engine.m_dontDestroyScene.get());
}

}  // namespace hall::engine
