#include "luahost/DelayedCallComponent.h"

namespace hall {

namespace {

// Whether another call is due; the entry removes itself when not. The task may outlive the
// component (a call can destroy it), so it is reached through its handle only.
bool CheckAndCount(int& loop, const engine::WeakRef<DelayedCallComponent>& owner, int id) {
    if (loop <= 0) {
        if (DelayedCallComponent* self = owner.Get()) self->RemoveCall(id);
        return false;
    }
    --loop;
    return true;
}

engine::Task RunInDelayTask(engine::WeakRef<DelayedCallComponent> owner, int id, lua::LuaCallback func,
                            int loop, float delayed, std::vector<lua::Value> args) {
    if (loop == 0) {
        while (owner.Get()) {
            co_await engine::WaitForSeconds{delayed};
            func.Call(args);
        }
        co_return;
    }
    while (CheckAndCount(loop, owner, id)) {
        co_await engine::WaitForSeconds{delayed};
        func.Call(args);
    }
}

engine::Task RunInFrameTask(engine::WeakRef<DelayedCallComponent> owner, int id, lua::LuaCallback func,
                            int loop, std::vector<lua::Value> args) {
    if (loop == 0) {
        while (owner.Get()) {
            co_await engine::WaitForEndOfFrame{};
            func.Call(args);
        }
        co_return;
    }
    while (CheckAndCount(loop, owner, id)) {
        co_await engine::WaitForEndOfFrame{};
        func.Call(args);
    }
}

}  // namespace

void LuaCall::Dispose() {
    func.Release();
    func = {};
    task = {};
}

void DelayedCallComponent::Start() {
    lastCallId = seed * 1000;
    ++seed;
}

void DelayedCallComponent::OnDestroy() {
    PopAllLuaFunctionRunInDelay();
}

template <class MakeTask>
int DelayedCallComponent::Push(const lua::LuaCallback& func, MakeTask makeTask) {
    if (!func.IsValid()) return 0;
    int id = ++lastCallId;
    // Listed before the task's first step, which may already remove the entry.
    m_callList.push_back(LuaCall{func, id, {}});
    engine::TaskHandle task = StartCoroutine(makeTask(id));
    ++activeCount;
    for (LuaCall& call : m_callList)
        if (call.id == id) call.task = task;
    return id;
}

int DelayedCallComponent::PushLuaFunctionCallRunInDelay(const lua::LuaCallback& func, int loop, float delayed,
                                                        const Args& args) {
    return Push(func, [&](int id) {
        return RunInDelayTask(engine::WeakRef<DelayedCallComponent>(this), id, func, loop, delayed, args);
    });
}

int DelayedCallComponent::PushLuaFunctionCallRunInFrame(const lua::LuaCallback& func, int loop,
                                                        const Args& args) {
    return Push(func, [&](int id) {
        return RunInFrameTask(engine::WeakRef<DelayedCallComponent>(this), id, func, loop, args);
    });
}

bool DelayedCallComponent::RemoveCall(int id) {
    for (auto it = m_callList.begin(); it != m_callList.end(); ++it) {
        if (it->id != id) continue;
        LuaCall call = std::move(*it);
        m_callList.erase(it);
        --activeCount;
        if (!call.task.IsNull()) StopCoroutine(call.task);
        call.Dispose();
        return true;
    }
    return false;
}

void DelayedCallComponent::PopLuaFunctionCallRunInDelay() {
    if (m_callList.empty()) return;
    LuaCall call = std::move(m_callList.front());
    m_callList.erase(m_callList.begin());
    if (!call.task.IsNull()) StopCoroutine(call.task);
    call.Dispose();
    --activeCount;
}

void DelayedCallComponent::PopAllLuaFunctionRunInDelay() {
    StopAllCoroutines();
    auto calls = std::move(m_callList);
    m_callList.clear();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        it->Dispose();
    activeCount = 0;
}

}  // namespace hall
