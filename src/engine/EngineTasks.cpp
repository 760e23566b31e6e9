// Frame-stepped tasks and repeating schedules of the engine.
#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace hall::engine {

// Runs the task up to its first wait before returning, so a task with no wait is already finished
// when the caller gets its handle. An invalid task gives an empty handle. The state sits behind a
// unique_ptr, so the promise's pointer to it and `raw` stay good when the first step starts
// further tasks and m_tasks reallocates.
TaskHandle Engine::StartTask(Component* owner, Task task) {
    if (!task.Valid()) return {};
    auto state = std::make_unique<TaskState>();
    state->id = m_nextTaskId++;
    state->root = task.Release();
    state->current = state->root;
    state->root.promise().state = state.get();
    if (owner) {
        state->ownerIndex = owner->Id().index;
        state->ownerGeneration = owner->Id().generation;
    }
    TaskState* raw = state.get();
    m_tasks.push_back(std::move(state));
    Resume(*raw);  // runs to its first wait, as a game engine does
    return TaskHandle(raw->id);
}

// Runs one step, up to the next suspension. The step resumes `current`, but the end is judged by
// `root`. While `running` is set, StopTask leaves the frame alone, since a coroutine that is
// executing must not be destroyed; the stop is carried out here once it has suspended.
void Engine::Resume(TaskState& state) {
    if (state.done || state.stopped) return;
    state.running = true;
    // Cleared first, so that a wait which has already been met can't hold or release the task
    // again after this step.
    state.wait = {};
    state.current.resume();
    state.running = false;
    if (state.root.done()) {
        // Copied out because the promise lives in the frame that the next line destroys.
        std::exception_ptr error = state.root.promise().error;
        DestroyTaskFrame(state);
        if (error) ReportCallbackError("Task", error);
    } else if (state.stopped) {
        DestroyTaskFrame(state);
    }
}

// Marks the task done and forgets its frame before destroying it: the frame's destructors
// (a script task's bookkeeping, for one) may stop or start tasks, this one included.
void Engine::DestroyTaskFrame(TaskState& state) {
    std::coroutine_handle<Task::promise_type> root = state.root;
    // With the handle cleared and `done` set first, a StopTask for the same id from a destructor
    // passes over this task instead of destroying the frame twice.
    state.root = {};
    state.done = true;
    if (root) root.destroy();
}

// An unknown or finished id does nothing. A task that stops itself is merely marked here, and
// Resume destroys its frame after it suspends.
void Engine::StopTask(uint64_t id) {
    // By index: destroying a frame may start tasks and grow the list.
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        TaskState& t = *m_tasks[i];
        if (t.id != id || t.done) continue;
        t.stopped = true;
        if (!t.running) DestroyTaskFrame(t);
        return;
    }
}

// Collects the ids before stopping any task, because a frame's destructor may start tasks and so
// invalidate an iteration over m_tasks. The generation is compared too, so an object that reuses
// the index doesn't match.
void Engine::StopTasksOf(const Component* owner) {
    ObjectId id = owner->Id();
    std::vector<uint64_t> ids;
    for (auto& t : m_tasks)
        if (!t->done && t->ownerIndex == id.index && t->ownerGeneration == id.generation)
            ids.push_back(t->id);
    for (uint64_t task : ids)
        StopTask(task);
}

// Gives each waiting task of this phase at most one step. The count is taken up front, so tasks
// started during the pass are left for a later one. Finished entries are erased after the loop,
// which keeps the indices valid while tasks stop each other.
void Engine::ResumeTasks(TaskWait::Phase phase) {
    size_t n = m_tasks.size();
    for (size_t i = 0; i < n; ++i) {
        TaskState* t = m_tasks[i].get();
        if (t->done || t->stopped || t->running || t->wait.phase != phase) continue;
        // A wait set in frame 10 is passed over in frame 10 and can end from frame 11 on, so an
        // Update wait lasts until at least the next frame.
        if (phase == TaskWait::Phase::Update && t->wait.setInFrame >= m_time.frameCount) continue;
        if (t->wait.ready) {
            bool ready = false;
            try {
                ready = t->wait.ready();
            } catch (...) {
                // A condition that throws ends its task; otherwise it would be asked again, and
                // could throw again, in each later pass.
                ReportCallbackError("Task wait", std::current_exception());
                StopTask(t->id);
                continue;
            }
            if (!ready) continue;
        }
        Resume(*t);
    }
    std::erase_if(m_tasks, [](const std::unique_ptr<TaskState>& t) { return t->done && !t->running; });
}

void Engine::AddSchedule(Schedule schedule) {
    m_schedules.push_back(std::move(schedule));
}

// Calls each due schedule at most once per pass. One that has fallen behind catches up over
// several passes: with next = 1.0, interval = 0.5 and time = 2.2 it runs now and next becomes 1.5,
// which is still due in the following pass.
void Engine::RunSchedules() {
    size_t n = m_schedules.size();
    for (size_t i = 0; i < n; ++i) {
        Schedule& s = m_schedules[i];
        if (s.cancelled) continue;
        if (!Object::IsAlive(s.owner)) {
            s.cancelled = true;
            continue;
        }
        // The small tolerance lets a schedule run when rounding leaves its due time a hair above
        // the current time.
        if (s.next > m_time.time + 1e-9) continue;
        std::function<void()> action = s.action;  // the call may add schedules and move the list
        // A negative interval means a single call. The entry is updated before the action runs,
        // because `s` may dangle once the action has added a schedule.
        if (s.interval < 0) {
            s.cancelled = true;
        } else {
            // The lower bound makes the due time advance even for an interval of 0.
            s.next += std::max(s.interval, 1e-4f);
        }
        Guard("Invoke", action);
    }
    std::erase_if(m_schedules, [](const Schedule& s) { return s.cancelled; });
}

// A null name cancels all of the owner's schedules. Entries are just marked, so an action may call
// this while RunSchedules walks the list; they are erased at the end of that pass.
void Engine::CancelSchedules(const Component* owner, const std::string* name) {
    for (auto& s : m_schedules)
        if (s.owner == owner->Id() && (!name || s.name == *name)) s.cancelled = true;
}

// An empty name matches any schedule of the owner. Cancelled entries that still await removal
// don't count.
bool Engine::HasSchedule(const Component* owner, const std::string& name) const {
    for (auto& s : m_schedules)
        if (!s.cancelled && s.owner == owner->Id() && (name.empty() || s.name == name)) return true;
    return false;
}

}  // namespace hall::engine
