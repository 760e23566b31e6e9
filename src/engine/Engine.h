#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Gui.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Task.h"
#include "engine/Time.h"

namespace hall::engine {

class Component;
class GameObject;

// The engine: owns scene objects, scenes, the frame loop, time, tasks, settings and the
// GUI recorder. One engine is current at a time (the process's, or a test's).
class Engine {
  public:
    struct Options {
        bool virtualClock = true;  // step time by the frame time without sleeping
        float frameTime = 0;       // virtual frame time; 0: 1 / target frame rate (30 if unset)
        std::string settingsPath = ":memory:";
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const Time& time() const { return m_time; }
    Time& mutableTime() { return m_time; }
    Application& application() { return m_application; }
    Screen& screen() { return m_screen; }
    Settings& settings() { return *m_settings; }
    Gui& gui() { return m_gui; }
    bool virtualClock() const { return m_options.virtualClock; }
    // The thread that created the engine owns every object and the Lua VM.
    bool IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }

    // One frame, in the engine's fixed phase order.
    void RunFrame();
    void RunFrames(int count);
    // Runs frames until game time has advanced by `seconds` (or the quit request).
    void RunForSeconds(double seconds);
    // Runs frames until `done` answers true or `maxFrames` frames ran; returns `done()`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    bool InFrame() const { return m_inFrame; }

    // Quit: raised at the end of the current frame (or at once outside a frame).
    void Quit();
    bool QuitRequested() const { return m_quitRequested; }
    void RaiseApplicationFocus(bool focus);
    void RaiseApplicationPause(bool paused);
    void RaiseApplicationQuit();

    // Scenes.
    void RegisterBuildScene(int index, std::string name, std::function<void(Scene&)> build);
    bool HasBuildScene(int index) const { return m_buildScenes.count(index) > 0; }
    // Loads at the end of the current frame (at once outside a frame). False when the index
    // is unknown (logged).
    bool LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(SceneSource source, LoadSceneMode mode);
    Scene* ActiveScene() const { return m_activeScene; }
    Scene* DontDestroyScene() const { return m_dontDestroyScene.get(); }
    std::vector<Scene*> LoadedScenes() const;
    // Destroys every object of every scene but the kept ones (the end of a run).
    void DestroyAllObjects(bool includeKept);

    // Objects in creation order (destroyed slots skipped).
    std::vector<GameObject*> AllObjects() const;
    size_t ComponentCount() const;

    // Called once per fixed step after the components' FixedUpdate (trigger contacts).
    int AddFixedStepHook(std::function<void()> hook);
    void RemoveFixedStepHook(int id);

    // Engine services that advance with the frame (web requests, tweens, audio) hook in here.
    enum class FramePhase {
        BeforeUpdate,  // after Start and the fixed steps
        BeforeTasks,   // after Update, before schedules and tasks resume
        AfterLateUpdate,
        EndOfFrame,  // after end-of-frame tasks, before deferred destruction
    };
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    // How often a phase's list of frame hooks was rebuilt: only after hooks were added or removed.
    uint64_t FrameHookListBuilds() const { return m_frameHookListBuilds; }
    // On the real clock a frame that ends early waits for the next one. Services with work in
    // flight (web transfers) may spend that wait on it: the hook gets the moment the wait ends
    // and returns by then (or sooner, when it has nothing left to do); the engine sleeps
    // whatever is left. Nothing a hook does may call scripts or components: that is left to
    // the next frame. Not called on the virtual clock.
    using IdleHook = std::function<void(std::chrono::steady_clock::time_point until)>;
    int AddIdleHook(IdleHook hook);
    void RemoveIdleHook(int id);
    // Called after a scene has been built and its load completed (tools report progress).
    int AddSceneLoadedHook(std::function<void(Scene&)> hook);
    void RemoveSceneLoadedHook(int id);

    // Errors of callbacks: logged and counted (tests read the count); the first one's message
    // is kept for the run's report.
    int CallbackErrorCount() const { return m_callbackErrors; }
    const std::string& FirstCallbackError() const { return m_firstCallbackError; }
    void ReportCallbackError(const char* where, const std::exception_ptr& error);

  private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);
    friend void DontDestroyOnLoad(GameObject*);
    friend double detail::CurrentGameTime();
    friend int64_t detail::CurrentFrame();
    friend double detail::CurrentRealTime();

    struct PendingDestroy {
        ObjectId id;
        double at;
    };
    struct PendingLoad {
        SceneSource source;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct Schedule {
        ObjectId owner;
        std::string name;
        double next;
        float interval;  // < 0: once
        std::function<void()> action;
        bool cancelled = false;
    };

    // Object bookkeeping.
    GameObject* AdoptObject(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void FreeObject(GameObject* object);
    void CollectTree(GameObject* object, std::vector<GameObject*>& out);
    void FlushDestroys();
    void Compact();

    // Hooks, each guarded so that one failing callback does not end the frame.
    template <class F>
    void Guard(const char* where, F&& f);
    void DeliverAwake(Component* c);
    void DeliverEnableState(Component* c);

    // Tasks and schedules.
    TaskHandle StartTask(Component* owner, Task task);
    void StopTask(uint64_t id);
    void StopTasksOf(const Component* owner);
    void ResumeTasks(TaskWait::Phase phase);
    void Resume(TaskState& state);
    void DestroyTaskFrame(TaskState& state);
    void RunSchedules();
    void AddSchedule(Schedule schedule);
    void CancelSchedules(const Component* owner, const std::string* name);
    bool HasSchedule(const Component* owner, const std::string& name) const;

    void PerformLoad(PendingLoad& load);
    void AdvanceTime();
    float FrameTime() const;

    Options m_options;
    Engine* m_previous = nullptr;
    Time m_time;
    Application m_application;
    Screen m_screen;
    std::unique_ptr<Settings> m_settings;
    Gui m_gui;

    std::vector<std::unique_ptr<GameObject>> m_objects;  // owning; null slots until compaction
    std::vector<Component*> m_components;                // update order; null slots until compaction
    std::vector<WeakRef<Component>> m_pendingStart;
    std::vector<PendingDestroy> m_pendingDestroy;
    std::vector<PendingLoad> m_pendingLoads;
    std::vector<std::unique_ptr<TaskState>> m_tasks;
    uint64_t m_nextTaskId = 1;
    std::vector<Schedule> m_schedules;
    std::map<int, std::function<void()>> m_fixedHooks;
    struct FrameHook {
        FramePhase phase;
        // Shared so a hook that removes itself finishes its run without a copy of it per call.
        std::shared_ptr<const std::function<void()>> hook;
    };
    std::map<int, FrameHook> m_frameHooks;
    // Each phase's hook ids as of the last change to m_frameHooks, so a frame without changes
    // builds no list.
    struct FrameHookList {
        uint64_t generation = 0;
        std::vector<int> ids;
    };
    std::array<FrameHookList, static_cast<size_t>(FramePhase::EndOfFrame) + 1> m_frameHookLists;
    uint64_t m_frameHookGeneration = 1;
    uint64_t m_frameHookListBuilds = 0;
    std::map<int, std::function<void(Scene&)>> m_sceneLoadedHooks;
    std::map<int, IdleHook> m_idleHooks;
    void RunIdleHooks(std::chrono::steady_clock::time_point until);
    void RunFrameHooks(FramePhase phase);
    int m_nextHookId = 1;

    std::map<int, SceneSource> m_buildScenes;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_dontDestroyScene;
    Scene* m_activeScene = nullptr;
    int m_nextSceneHandle = 1;

    bool m_inFrame = false;
    bool m_needsCompaction = false;
    bool m_quitRequested = false;
    bool m_quitRaised = false;
    int m_callbackErrors = 0;
    std::string m_firstCallbackError;
    std::thread::id m_mainThread = std::this_thread::get_id();
    std::chrono::steady_clock::time_point m_startReal;
    std::chrono::steady_clock::time_point m_frameStartReal;
};

}  // namespace hall::engine
