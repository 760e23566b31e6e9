#pragma once

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace hall::engine {

// One instance of a service per engine, created on first use and destroyed with the engine.
// The engine has no service slots, so the instance is owned by a frame hook of its engine: the
// hook map goes when the engine goes, and an engine that reuses a dead one's address is told
// apart by the expired weak pointer. `T` offers `void OnFrame()`, run in `phase` every frame,
// and may offer `void OnIdle(time_point until)`, run as the engine's idle hook; it must not
// reach the engine from its destructor. Main thread only.
template <class T>
class EngineLocal {
  public:
    explicit EngineLocal(Engine::FramePhase phase) : m_phase(phase) {}

    // The current engine's instance, created when needed; nullptr without an engine.
    std::shared_ptr<T> Get() {
        if (auto found = Find()) return found;
        Engine* engine = Engine::TryCurrent();
        if (!engine) return nullptr;
        auto created = std::make_shared<T>();
        engine->AddFrameHook(m_phase, [created] { created->OnFrame(); });
        if constexpr (requires(T & t, std::chrono::steady_clock::time_point until) { t.OnIdle(until); })
            engine->AddIdleHook(
                [created](std::chrono::steady_clock::time_point until) { created->OnIdle(until); });
        m_instances.emplace_back(engine, created);
        return created;
    }

    // The current engine's instance if it has one.
    std::shared_ptr<T> Find() {
        std::erase_if(m_instances, [](const auto& entry) { return entry.second.expired(); });
        Engine* engine = Engine::TryCurrent();
        for (auto& [owner, instance] : m_instances)
            if (owner == engine) return instance.lock();
        return nullptr;
    }

  private:
    Engine::FramePhase m_phase;
    std::vector<std::pair<Engine*, std::weak_ptr<T>>> m_instances;
};

}  // namespace hall::engine
