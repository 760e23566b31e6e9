#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Component.h"

namespace hall {

// Brings work back to the main thread: actions queued from any thread run in the next frame
// (or once their delay of game time has passed). Also runs actions on pool threads, at most
// `maxThreads` at once.
class MainThreadDispatcher : public engine::Component {
  public:
    using Action = std::function<void()>;
    struct DelayedQueueItem {
        double time;  // game time at which the action is due
        Action action;
    };

    static constexpr int maxThreads = 8;

    const char* TypeName() const override { return "MainThreadDispatcher"; }

    static MainThreadDispatcher* Current();
    // Creates a "MainThreadDispatcher" object when none was ever made (main thread only).
    static void Initialize();
    static bool initialized();
    static int numThreads();

    // Callable from any thread.
    static void QueueOnMainThread(Action action);
    static void QueueOnMainThread(Action action, float time);
    // Blocks while `maxThreads` actions run; the action's exceptions are dropped.
    static void RunAsync(Action action);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Actions waiting (tests and diagnostics).
    size_t PendingCount();

    // Shared with queueing threads, so that a dispatcher destroyed meanwhile is never touched.
    struct Queues {
        std::mutex actionsLock;  // guards _actions
        std::vector<Action> _actions;
        std::mutex delayedLock;  // guards _delayed
        std::vector<DelayedQueueItem> _delayed;
        std::atomic<double> gameTime{0};  // the frame's game time, readable from any thread
    };

  private:
    static void RunAction(Action action);
    void MakeCurrent();

    std::shared_ptr<Queues> m_queues = std::make_shared<Queues>();
    std::vector<Action> _currentActions;
    std::vector<DelayedQueueItem> _currentDelayed;
};

}  // namespace hall
