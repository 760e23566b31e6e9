/*
 * Declares a timer service whose entries are shared between the manager and its callers. A caller
 * makes an entry for a target, adds it and later passes the same pointer to stop or remove it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Base.h"
#include "engine/Object.h"

namespace hall {

// Found by dynamic_cast from engine::Object, so a target must derive from both.
class ITimerTarget {
  public:
    virtual ~ITimerTarget() = default;
    virtual void TimerUpdate() = 0;
};

struct TimerInfo {
    // Completed TimerUpdate calls.
    int64_t tick = 0;
    // While set, Run passes over the entry but keeps it in the list.
    bool stop = false;
    bool deleted = false;  // "delete" in scripts
    // Weak, so an entry does not keep its target alive.
    engine::WeakRef<engine::Object> target;
    std::string className;
    TimerInfo(std::string className, engine::Object* target)
        : target(target), className(std::move(className)) {}
};

// Calls TimerUpdate on registered targets every `interval` seconds.
class TimerManager : public Manager {
  public:
    const char* TypeName() const override { return "TimerManager"; }

    void Start() override;
    void StartTimer(float value);
    void StopTimer();
    float Interval() const { return interval; }
    // Stores the value only; a running repetition keeps the period given to StartTimer.
    void SetInterval(float value) { interval = value; }
    void AddTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void Run();

    const std::vector<std::shared_ptr<TimerInfo>>& Objects() const { return objects; }

  private:
    bool Holds(const std::shared_ptr<TimerInfo>& info) const;
    float interval = 0;
    std::vector<std::shared_ptr<TimerInfo>> objects;
};

}  // namespace hall
