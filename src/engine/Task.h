#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace hall::engine {

class Component;
class TaskScheduler;

// What a suspended task waits for. A task resumes in the update phase of a later frame once
// `ready` answers true, or — for end-of-frame waits — in the end-of-frame phase.
struct TaskWait {
    enum class Phase { Update, EndOfFrame };
    Phase phase = Phase::Update;
    std::function<bool()> ready;  // empty: the next frame
    int64_t setInFrame = 0;
};

struct TaskState;

// A frame-stepped task written as a C++20 coroutine. Started on a component it runs
// synchronously to its first wait; it may await other tasks (they run as part of it).
class Task {
  public:
    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto next = h.promise().continuation) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : m_handle(h) {}
    Task(Task&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a task runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() & noexcept { return Awaiter{m_handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{m_handle}; }

  private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// A running task as its starter sees it.
class TaskHandle {
  public:
    TaskHandle() = default;
    explicit TaskHandle(uint64_t id) : m_id(id) {}
    uint64_t Id() const { return m_id; }
    bool IsNull() const { return m_id == 0; }
    friend bool operator==(const TaskHandle&, const TaskHandle&) = default;

  private:
    uint64_t m_id = 0;
};

// The scheduler's record of one running task (a root coroutine and the chain it awaits).
struct TaskState {
    uint64_t id = 0;
    std::coroutine_handle<Task::promise_type> root;
    std::coroutine_handle<> current;  // the innermost coroutine, resumed when the wait is over
    TaskWait wait;
    bool running = false;
    bool stopped = false;
    bool done = false;
    std::exception_ptr error;
    uint32_t ownerIndex = 0;  // the owning component's object id
    uint32_t ownerGeneration = 0;
};

template <class P>
std::coroutine_handle<> Task::Awaiter::await_suspend(std::coroutine_handle<P> parent) noexcept {
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    if (child.promise().state) child.promise().state->current = child;
    return child;
}

inline void Task::Awaiter::await_resume() {
    if (!child) return;
    if (child.promise().state) child.promise().state->current = child.promise().continuation;
    if (child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace detail {
// Sets the wait of the task that `h` belongs to.
template <class P>
void SetWait(std::coroutine_handle<P> h, TaskWait wait);
int64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
}  // namespace detail

struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        double until = detail::CurrentGameTime() + seconds;
        detail::SetWait(
            h, TaskWait{TaskWait::Phase::Update, [until] { return detail::CurrentGameTime() >= until; }});
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        double until = detail::CurrentRealTime() + seconds;
        detail::SetWait(
            h, TaskWait{TaskWait::Phase::Update, [until] { return detail::CurrentRealTime() >= until; }});
    }
    void await_resume() const noexcept {}
};

// Waits `frames` frames (1: resume in the next frame).
struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        int64_t target = detail::CurrentFrame() + (frames < 1 ? 1 : frames);
        detail::SetWait(
            h, TaskWait{TaskWait::Phase::Update, [target] { return detail::CurrentFrame() >= target; }});
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::SetWait(h, TaskWait{TaskWait::Phase::EndOfFrame, {}});
    }
    void await_resume() const noexcept {}
};

// Checks the condition once per frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::SetWait(h, TaskWait{TaskWait::Phase::Update, condition});
    }
    void await_resume() const noexcept {}
};

template <class P>
void detail::SetWait(std::coroutine_handle<P> h, TaskWait wait) {
    TaskState* state = h.promise().state;
    if (!state) return;
    wait.setInFrame = CurrentFrame();
    state->wait = std::move(wait);
    state->current = h;
}

}  // namespace hall::engine
