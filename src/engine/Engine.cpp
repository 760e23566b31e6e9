/*
 * Drives the frame loop over a list of components and owns the life and death of scene objects.
 * RunFrame walks m_components by index in a fixed order of phases, because callbacks may register
 * or unregister components during a walk. Removal therefore only empties a slot, and Compact
 * closes the gaps at the end of the frame, when no walk is under way. Deferred destruction and
 * queued scene loads come just before that, and game time advances last. Flags such as
 * m_destroying, m_awoken and m_enableDelivered are set before the matching hook runs, so a hook
 * that calls back in finds the new state.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/LayoutGeneration.h"
#include "engine/Log.h"
#include "engine/ScriptError.h"
#include "engine/Transform.h"

namespace hall::engine {

namespace {
// Engines nest: each constructor remembers the engine it displaces in m_previous and the
// destructor puts it back, so nested engines must end in reverse order of creation.
Engine* g_current = nullptr;
// Upper limit in seconds for one real-clock time step: a frame that took 2 s advances unscaled
// time by a third of a second.
constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) : m_options(std::move(options)) {
    m_previous = g_current;
    g_current = this;
    m_settings = std::make_unique<Settings>(m_options.settingsPath);
    // Handle 0 is unique to this scene because m_nextSceneHandle starts at 1.
    m_dontDestroyScene = std::make_unique<Scene>(0, "DontDestroyOnLoad", "", -1);
    m_startReal = m_frameStartReal = std::chrono::steady_clock::now();
}

Engine::~Engine() {
    // Runs before g_current is put back, so destroy hooks still find an engine through Current().
    DestroyAllObjects(true);
    // A coroutine may only be destroyed while it is suspended, hence the test for running.
    for (auto& t : m_tasks)
        if (t->root && !t->running) t->root.destroy();
    m_tasks.clear();
    g_current = m_previous;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

double detail::CurrentGameTime() {
    return g_current ? g_current->m_time.time : 0;
}
int64_t detail::CurrentFrame() {
    return g_current ? g_current->m_time.frameCount : 0;
}
double detail::CurrentRealTime() {
    return g_current ? g_current->m_time.realtimeSinceStartup : 0;
}

// Rethrows to find the type, so error must not be null. A ScriptError keeps its own message and
// traceback; other errors get the hook's name in front, as in "Update: bad index".
void Engine::ReportCallbackError(const char* where, const std::exception_ptr& error) {
    std::string message, traceback;
    try {
        std::rethrow_exception(error);
    } catch (const ScriptError& e) {
        message = e.what();
        traceback = e.Traceback();
    } catch (const std::exception& e) {
        message = std::string(where) + ": " + e.what();
    } catch (...) {
        message = std::string(where) + ": unknown error";
    }
    // The old count is tested, so only the first message is stored while the count keeps rising.
    if (m_callbackErrors++ == 0) m_firstCallbackError = message;
    PlatformLog::Error(message, traceback);
}

// ---- objects and components ----

GameObject* Engine::AdoptObject(std::unique_ptr<GameObject> object) {
    object->m_objectSlot = m_objects.size();
    GameObject* raw = object.get();
    m_objects.push_back(std::move(object));
    return raw;
}

// The slot order is the update order, so components run in the order they were registered.
void Engine::RegisterComponent(Component* component) {
    component->m_loopSlot = m_components.size();
    m_components.push_back(component);
}

// Empties the slot rather than erasing it, so a walk over m_components in progress neither skips
// nor repeats a neighbour. The slot becomes the largest size_t, which fails the range test, so a
// second call leaves the list alone.
void Engine::UnregisterComponent(Component* component) {
    if (component->m_loopSlot < m_components.size() && m_components[component->m_loopSlot] == component)
        m_components[component->m_loopSlot] = nullptr;
    m_needsCompaction = true;
    component->m_loopSlot = static_cast<size_t>(-1);
}

void Engine::DeliverAwake(Component* c) {
    if (c->m_awoken) return;
    // Set before the hook, so Awake runs once even if it re-enters here or throws.
    c->m_awoken = true;
    Guard("Awake", [c] { c->Awake(); });
}

// Compares the wanted state with the one last delivered and calls a hook only when they differ.
// OnEnable and OnDisable therefore alternate, and repeated calls without a change do nothing.
void Engine::DeliverEnableState(Component* c) {
    GameObject* go = c->m_gameObject;
    if (!go) return;
    bool want = c->m_enabled && go->m_activeInHierarchy && c->m_awoken && !c->m_destroying;
    if (want && !c->m_enableDelivered) {
        c->m_enableDelivered = true;
        // A component that started earlier runs again at once; a new one waits in m_pendingStart
        // until the next Start pass. Toggling it before then can queue it twice, which is harmless
        // because that pass skips started components.
        c->m_runnable = c->m_started;
        if (!c->m_started) m_pendingStart.emplace_back(c);
        ObjectId id = c->Id();
        Guard("OnEnable", [c] { c->OnEnable(); });
        if (!Object::IsAlive(id)) return;
    } else if (!want && c->m_enableDelivered) {
        c->m_enableDelivered = false;
        c->m_runnable = false;
        Guard("OnDisable", [c] { c->OnDisable(); });
    }
}

// Lists parents before their children. For A with children B and C, and D under B, the result is
// A, B, D, C; DestroyObjectNow walks it backwards to reach children first.
void Engine::CollectTree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->m_transform->m_children)
        CollectTree(child->gameObject(), out);
}

void Engine::DestroyObjectNow(GameObject* object) {
    if (!object || object->m_destroying) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    std::vector<ObjectId> ids;
    for (GameObject* go : tree) {
        // The whole tree is marked before any hook runs, so a hook that destroys a member of this
        // tree returns at the check above.
        go->m_destroying = true;
        LayoutGeneration::Bump();
        ids.push_back(go->Id());
    }
    // Disable hooks parent first, then destroy hooks children first.
    for (GameObject* go : tree) {
        // Indexed with a fresh size each time, since a hook may add components and move the
        // vector's storage.
        for (size_t i = 0; i < go->m_components.size(); ++i) {
            Component* c = go->m_components[i].get();
            c->m_destroying = true;
            StopTasksOf(c);
            CancelSchedules(c, nullptr);
            if (c->m_enableDelivered) {
                c->m_enableDelivered = false;
                c->m_runnable = false;
                Guard("OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        for (size_t i = 0; i < go->m_components.size(); ++i) {
            Component* c = go->m_components[i].get();
            // OnDestroy is paired with Awake: a component on an object that was never activated
            // gets neither.
            if (c->m_awoken) Guard("OnDestroy", [c] { c->OnDestroy(); });
            StopTasksOf(c);  // a destroy hook may have started one
            CancelSchedules(c, nullptr);
        }
    }
    // Detach the root of the destroyed tree from its parent, then free children first.
    if (Transform* parent = object->m_transform->m_parent) {
        auto& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->m_transform), siblings.end());
        object->m_transform->m_parent = nullptr;
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        FreeObject(*it);
}

void Engine::FreeObject(GameObject* object) {
    // Components leave the update list first, because resetting the object's slot below frees them
    // and would leave dangling pointers in m_components.
    for (auto& c : object->m_components)
        UnregisterComponent(c.get());
    object->m_transform->m_children.clear();
    size_t slot = object->m_objectSlot;
    if (slot < m_objects.size() && m_objects[slot].get() == object) {
        m_objects[slot].reset();
        m_needsCompaction = true;
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c || c->m_destroying) return;
    GameObject* go = c->m_gameObject;
    if (dynamic_cast<Transform*>(c)) {
        PlatformLog::Error("Destroying the transform of " + go->GetName() +
                           " is not possible; destroy the object");
        return;
    }
    c->m_destroying = true;
    LayoutGeneration::Bump();
    StopTasksOf(c);
    CancelSchedules(c, nullptr);
    // Taken before the hooks run, because afterwards the object behind go may be gone.
    ObjectId goId = go->Id();
    if (c->m_enableDelivered) {
        c->m_enableDelivered = false;
        c->m_runnable = false;
        Guard("OnDisable", [c] { c->OnDisable(); });
    }
    if (c->m_awoken) Guard("OnDestroy", [c] { c->OnDestroy(); });
    if (!Object::IsAlive(goId)) return;  // the hook destroyed the whole object
    UnregisterComponent(c);
    // Erasing the entry frees the component, so it comes last, after its slot in the update list
    // has been emptied.
    auto& list = go->m_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void Engine::FlushDestroys() {
    // Destroy hooks may destroy more objects: keep going until nothing due is left.
    for (int rounds = 0; rounds < 1000; ++rounds) {
        // Due entries leave m_pendingDestroy before any hook runs, as hooks may append to it and
        // invalidate the iterator. Ids are kept instead of pointers because destroying one object
        // can free another in the same batch.
        std::vector<ObjectId> due;
        for (auto it = m_pendingDestroy.begin(); it != m_pendingDestroy.end();) {
            // Measured in scaled game time: an entry set for 5.0 goes at the first flush where
            // time has reached 5.0, and waits as long as timeScale is 0.
            if (it->at <= m_time.time) {
                due.push_back(it->id);
                it = m_pendingDestroy.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) return;
        for (ObjectId id : due)
            DestroyImmediate(Object::Resolve(id));
    }
}

// Slides live entries down in order and rewrites their stored slots: A, empty, C becomes A, C, and
// C's slot changes from 2 to 1. It must not run during an indexed walk.
void Engine::Compact() {
    if (!m_needsCompaction) return;
    m_needsCompaction = false;
    size_t out = 0;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i]) continue;
        m_objects[i]->m_objectSlot = out;
        if (out != i) m_objects[out] = std::move(m_objects[i]);
        ++out;
    }
    m_objects.resize(out);
    out = 0;
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (!c) continue;
        c->m_loopSlot = out;
        m_components[out++] = c;
    }
    m_components.resize(out);
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (o) out.push_back(o.get());
    return out;
}

size_t Engine::ComponentCount() const {
    size_t n = 0;
    for (Component* c : m_components)
        n += c != nullptr;
    return n;
}

void Engine::DestroyAllObjects(bool includeKept) {
    // Destroying one tree frees others' children: walk handles, not pointers.
    std::vector<WeakRef<GameObject>> objects;
    for (GameObject* go : AllObjects())
        objects.emplace_back(go);
    for (auto& ref : objects) {
        GameObject* go = ref.Get();
        // Only roots are destroyed here; children go with their root.
        if (!go || go->m_transform->m_parent) continue;
        if (!includeKept && go->m_scene == m_dontDestroyScene.get()) continue;
        DestroyObjectNow(go);
    }
    // Entries for kept objects must survive a scene change, so the list is cleared only when
    // everything goes.
    if (includeKept) m_pendingDestroy.clear();
}

int Engine::AddFixedStepHook(std::function<void()> hook) {
    // All hook kinds draw from one counter, and the maps are ordered by id, so hooks run in the
    // order they were added.
    int id = m_nextHookId++;
    m_fixedHooks[id] = std::move(hook);
    return id;
}

void Engine::RemoveFixedStepHook(int id) {
    m_fixedHooks.erase(id);
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = m_nextHookId++;
    m_frameHooks[id] = FrameHook{phase, std::make_shared<const std::function<void()>>(std::move(hook))};
    ++m_frameHookGeneration;
    return id;
}

void Engine::RemoveFrameHook(int id) {
    // An unknown id erases nothing and so causes no list rebuild.
    if (m_frameHooks.erase(id)) ++m_frameHookGeneration;
}

int Engine::AddIdleHook(IdleHook hook) {
    int id = m_nextHookId++;
    m_idleHooks[id] = std::move(hook);
    return id;
}

void Engine::RemoveIdleHook(int id) {
    m_idleHooks.erase(id);
}

// The deadline is checked before each hook, so later hooks may get no turn in a busy frame. Ids
// are copied first because a hook may add or remove hooks.
void Engine::RunIdleHooks(std::chrono::steady_clock::time_point until) {
    if (m_idleHooks.empty()) return;
    std::vector<int> ids;
    for (auto& [id, h] : m_idleHooks)
        ids.push_back(id);
    for (int id : ids) {
        if (std::chrono::steady_clock::now() >= until) return;
        auto it = m_idleHooks.find(id);
        if (it == m_idleHooks.end()) continue;
        // The copy keeps the callable alive if the hook removes itself while running.
        IdleHook hook = it->second;
        Guard("IdleHook", [&] { hook(until); });
    }
}

int Engine::AddSceneLoadedHook(std::function<void(Scene&)> hook) {
    int id = m_nextHookId++;
    m_sceneLoadedHooks[id] = std::move(hook);
    return id;
}

void Engine::RemoveSceneLoadedHook(int id) {
    m_sceneLoadedHooks.erase(id);
}

void Engine::RunFrameHooks(FramePhase phase) {
    if (m_frameHooks.empty()) return;
    // Hooks may add or remove hooks: run the ones present now that are still registered. The
    // list is only rebuilt between phases, so changes made during this one leave it as it is.
    FrameHookList& list = m_frameHookLists[static_cast<size_t>(phase)];
    // Lists start at generation 0 and the engine at 1, so the first run always builds. A hook
    // added during BeforeUpdate for BeforeTasks runs in the same frame; one added for BeforeUpdate
    // itself waits for the next.
    if (list.generation != m_frameHookGeneration) {
        list.ids.clear();
        for (auto& [id, h] : m_frameHooks)
            if (h.phase == phase) list.ids.push_back(id);
        list.generation = m_frameHookGeneration;
        ++m_frameHookListBuilds;
    }
    for (size_t i = 0; i < list.ids.size(); ++i) {
        auto it = m_frameHooks.find(list.ids[i]);
        if (it == m_frameHooks.end()) continue;
        std::shared_ptr<const std::function<void()>> hook = it->second.hook;
        Guard("FrameHook", *hook);
    }
}

// ---- the frame ----

void Engine::RunFrame() {
    if (m_inFrame) throw std::logic_error("RunFrame called from inside a frame");
    m_inFrame = true;
    ++m_time.frameCount;
    m_frameStartReal = std::chrono::steady_clock::now();

    // 2. Start before the first Update.
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i].Get();
        if (!c || c->m_started || !c->m_enableDelivered) continue;
        c->m_started = true;
        c->m_runnable = true;
        Guard("Start", [c] { c->Start(); });
    }
    // Components disabled before their Start stay queued; only dead and started ones are dropped.
    std::erase_if(m_pendingStart, [](const WeakRef<Component>& r) {
        Component* c = r.Get();
        return !c || c->m_started;
    });

    // 3. Fixed steps catch up with game time.
    int steps = 0;
    // On the virtual clock a configured frame time above a third of a second is legitimate, so the
    // step limit grows with it.
    const float longestFrame =
        m_options.virtualClock ? std::max(kMaximumDeltaTime, FrameTime()) : kMaximumDeltaTime;
    // With a fixed step of 0.02 s and the limit of 1/3 s this gives ceil(16.67) + 1 = 18 steps.
    // The fixed step must be above 0.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(longestFrame / m_time.fixedDeltaTime)) + 1);
    while (m_time.fixedTime + m_time.fixedDeltaTime <= m_time.time + 1e-9 && steps < maxSteps) {
        m_time.fixedTime += m_time.fixedDeltaTime;
        ++steps;
        size_t n = m_components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            if (c && c->m_runnable) Guard("FixedUpdate", [c] { c->FixedUpdate(); });
        }
        // Iterates over a copy so hooks can add or remove hooks; changes take effect from the next
        // step.
        for (auto& [id, hook] : std::map<int, std::function<void()>>(m_fixedHooks))
            Guard("FixedStep", hook);
    }
    // When the limit is reached, the remaining backlog is dropped: with time at 10 and fixedTime
    // at 5, fixedTime jumps to 9.98 for a 0.02 s step. The max keeps it from moving backwards.
    if (steps == maxSteps) m_time.fixedTime = std::max(m_time.fixedTime, m_time.time - m_time.fixedDeltaTime);

    RunFrameHooks(FramePhase::BeforeUpdate);

    // 4. Update.
    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_runnable) {
            try {
                c->Update();
            } catch (...) {
                ReportCallbackError("Update", std::current_exception());
            }
        }
    }

    // 5. Schedules and tasks.
    RunFrameHooks(FramePhase::BeforeTasks);
    RunSchedules();
    ResumeTasks(TaskWait::Phase::Update);

    // 6. LateUpdate.
    n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_runnable) Guard("LateUpdate", [c] { c->LateUpdate(); });
    }

    RunFrameHooks(FramePhase::AfterLateUpdate);

    // 7. GUI passes.
    m_gui.BeginFrame();
    n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_runnable) Guard("OnGUI", [c] { c->OnGUI(); });
    }
    m_gui.EndFrame();

    // 8. End of frame: tasks, deferred destruction, scene loads, quit.
    ResumeTasks(TaskWait::Phase::EndOfFrame);
    RunFrameHooks(FramePhase::EndOfFrame);
    FlushDestroys();
    while (!m_pendingLoads.empty()) {
        // Taken off the queue before loading, since a scene builder may queue further loads; those
        // are handled by this same loop.
        PendingLoad load = std::move(m_pendingLoads.front());
        m_pendingLoads.erase(m_pendingLoads.begin());
        PerformLoad(load);
        FlushDestroys();
    }
    if (m_quitRequested && !m_quitRaised) RaiseApplicationQuit();
    Compact();
    m_inFrame = false;

    // 9. Time advances.
    AdvanceTime();
}

// An explicit frame time wins, then the target rate (60 gives about 0.0167 s), then 30 frames per
// second.
float Engine::FrameTime() const {
    if (m_options.frameTime > 0) return m_options.frameTime;
    int rate = m_application.targetFrameRate > 0 ? m_application.targetFrameRate : 30;
    return 1.0f / static_cast<float>(rate);
}

void Engine::AdvanceTime() {
    float delta;
    if (m_options.virtualClock) {
        delta = FrameTime();
        m_time.realtimeSinceStartup += delta;
    } else {
        using namespace std::chrono;
        // After a quit no frame follows: there is nothing to wait for.
        if (m_application.targetFrameRate > 0 && !m_quitRequested) {
            // Counted from the start of the frame, so the work already done shortens the wait.
            auto until = m_frameStartReal + duration_cast<steady_clock::duration>(
                                                duration<double>(1.0 / m_application.targetFrameRate));
            RunIdleHooks(until);
            if (steady_clock::now() < until) std::this_thread::sleep_until(until);
        }
        auto now = steady_clock::now();
        delta = static_cast<float>(duration<double>(now - m_frameStartReal).count());
        m_time.realtimeSinceStartup = duration<double>(now - m_startReal).count();
        delta = std::min(delta, kMaximumDeltaTime);  // a stall does not become one huge step
    }
    m_time.unscaledDeltaTime = delta;
    // Only scaled time follows timeScale: a delta of 0.1 at scale 0.5 adds 0.05 to time and 0.1 to
    // unscaledTime.
    m_time.deltaTime = delta * m_time.timeScale;
    m_time.unscaledTime += delta;
    m_time.time += m_time.deltaTime;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !m_quitRequested; ++i)
        RunFrame();
}

// Waits for game time, so at timeScale 0.5 one second takes about 60 virtual frames of 1/30 s.
void Engine::RunForSeconds(double seconds) {
    double end = m_time.time + seconds;
    while (m_time.time < end - 1e-9 && !m_quitRequested)
        RunFrame();
}

// The condition is tested before each frame and once more for the result, so it must tolerate
// repeated calls.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done() && !m_quitRequested; ++i)
        RunFrame();
    return done();
}

void Engine::Quit() {
    m_quitRequested = true;
    if (!m_inFrame && !m_quitRaised) RaiseApplicationQuit();
}

namespace {
// Works on weak references taken up front: components destroyed by an earlier callback are
// skipped, and ones added meanwhile are not called. Disabled components are included.
template <class F>
void Broadcast(const std::vector<Component*>& components, F&& f) {
    std::vector<WeakRef<Component>> targets;
    for (Component* c : components)
        if (c && !c->IsDestroying()) targets.emplace_back(c);
    for (auto& r : targets)
        if (Component* c = r.Get()) f(c);
}
}  // namespace

void Engine::RaiseApplicationFocus(bool focus) {
    Broadcast(m_components,
              [&](Component* c) { Guard("OnApplicationFocus", [&] { c->OnApplicationFocus(focus); }); });
}

void Engine::RaiseApplicationPause(bool paused) {
    Broadcast(m_components,
              [&](Component* c) { Guard("OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

void Engine::RaiseApplicationQuit() {
    m_quitRequested = true;
    // Set before the broadcast, so a Quit() from inside a callback does not raise the event again.
    m_quitRaised = true;
    Broadcast(m_components,
              [&](Component* c) { Guard("OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
}

}  // namespace hall::engine
