/*
 * Ties a component to its game object and passes its life-cycle, coroutine and timer work on to
 * the current engine, which keeps the tasks and schedules. Paths that may run without an engine
 * ask TryCurrent and skip the call when it gives null; the others use Current.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayoutGeneration.h"
#include "engine/Transform.h"

namespace hall::engine {

Component::~Component() {
    if (Engine* engine = Engine::TryCurrent()) engine->UnregisterComponent(this);
}

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

const std::string& Component::GetName() const {
    static const std::string empty;
    return m_gameObject ? m_gameObject->GetName() : empty;
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // The flag is stored before the engine is told, so isActiveAndEnabled already gives the new
    // answer during delivery.
    m_enabled = enabled;
    LayoutGeneration::Bump();
    if (Engine* engine = Engine::TryCurrent()) engine->DeliverEnableState(this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_destroying;
}

TaskHandle Component::StartCoroutine(Task task) {
    // An empty handle means nothing was started. The component's own enabled flag is not checked,
    // so a disabled component on an active object can still start one.
    if (m_destroying || !m_gameObject || !m_gameObject->activeInHierarchy()) return {};
    return Engine::Current().StartTask(this, std::move(task));
}

void Component::StopCoroutine(TaskHandle handle) {
    if (!handle.IsNull()) Engine::Current().StopTask(handle.Id());
}

void Component::StopAllCoroutines() {
    Engine::Current().StopTasksOf(this);
}

void Component::InvokeRepeating(std::string name, std::function<void()> action, float delay, float interval) {
    Engine& engine = Engine::Current();
    // Due times are absolute: at time 10 with a delay of 2, the first call is due at 12.
    engine.AddSchedule({Id(), std::move(name), engine.time().time + delay, interval, std::move(action)});
}

void Component::Invoke(std::string name, std::function<void()> action, float delay) {
    Engine& engine = Engine::Current();
    // The interval of -1 takes the place of a repeat period for this single call.
    engine.AddSchedule({Id(), std::move(name), engine.time().time + delay, -1, std::move(action)});
}

void Component::CancelInvoke() {
    // A null name selects all of this component's schedules, whereas the overload below passes one
    // to match.
    Engine::Current().CancelSchedules(this, nullptr);
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Current().CancelSchedules(this, &name);
}

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().HasSchedule(this, name);
}

void Component::RefreshActiveState() {
    if (Engine* engine = Engine::TryCurrent()) {
        // Awake goes first, so a component on an object that has just become active is woken
        // before its enable state is delivered.
        if (m_gameObject && m_gameObject->activeInHierarchy()) engine->DeliverAwake(this);
        engine->DeliverEnableState(this);
        // Tasks are stopped here for an inactive object only; being disabled is not enough.
        if (m_gameObject && !m_gameObject->activeInHierarchy()) engine->StopTasksOf(this);
    }
}

}  // namespace hall::engine
