#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"

namespace hall::engine {

class Engine;
class GameObject;
class Sequence;

// Owns and drives every tween of the current engine. It lives as a component on the engine's
// own scene object ("[Tweens]"), kept across scene changes, made on first use, and advances its
// tweens once per frame after the components' Update (the frame hook "BeforeTasks") by the
// frame's game time.
class TweenManager : public Component {
  public:
    static constexpr const char* kObjectName = "[Tweens]";

    const char* TypeName() const override { return "TweenManager"; }

    // The current engine's manager, made with its scene object when there is none.
    static TweenManager& Instance();
    static TweenManager* Existing();
    // The engine's own scene object, or nullptr before the first tween.
    static GameObject* EngineObject();
    // The live tween of a handle, or nullptr.
    static Tween* Resolve(const TweenHandle& handle);

    // Process-wide settings, kept when the manager is made again. Recycling reuses the storage
    // of discarded tweens (handles of the old tween still resolve to nothing). Safe mode only
    // decides whether a tween whose target was destroyed is killed quietly or with a warning;
    // such a tween is never advanced again either way.
    static void Init(bool recycleTweens, bool safeMode, TweenLogLevel logLevel);
    static bool RecycleTweens();
    static bool SafeMode();
    static TweenLogLevel LogLevel();
    // Writes one of the tween engine's own messages when the log level lets it through.
    static void Log(LogType type, std::string_view text);

    // A tween of a value from its current value (read when the tween starts) to `end`.
    template <class T>
    Tweener<T>& To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        Tweener<T>& tween = Create<Tweener<T>>();
        tween.Setup(std::move(getter), std::move(setter), end, duration);
        return tween;
    }
    Sequence& CreateSequence();
    // A blank tween of class T (recycled storage when recycling is on).
    template <class T>
    T& Create() {
        std::unique_ptr<Tween> made;
        auto pool = m_pools.find(std::type_index(typeid(T)));
        if (RecycleTweens() && pool != m_pools.end() && !pool->second.empty()) {
            made = std::move(pool->second.back());
            pool->second.pop_back();
        } else {
            made.reset(new T());
        }
        T& tween = static_cast<T&>(*made);
        Adopt(std::move(made));
        return tween;
    }

    // Kills every tween that is not part of a sequence (sequences take their parts along).
    int KillAll(bool complete = false);
    // Kills every tween, empties the recycling pools and, with `destroy`, removes the engine's
    // scene object (a new one is made on the next use).
    void Clear(bool destroy);

    // Live tweens (killed ones are discarded at the end of the next tween update).
    size_t ActiveCount() const;
    size_t PooledCount() const;

    void Awake() override;
    void OnDestroy() override;

    // Marks work that may run callbacks: the manager's object is not destroyed and no tween is
    // discarded while one is open.
    class BusyScope {
      public:
        explicit BusyScope(TweenManager& manager) : m_manager(manager) { ++m_manager.m_busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

      private:
        TweenManager& m_manager;
    };

  private:
    friend class Tween;
    friend class Sequence;

    struct Slot {
        std::unique_ptr<Tween> tween;
        uint64_t serial = 0;
    };

    void Adopt(std::unique_ptr<Tween> tween);
    void NoteKilled(Tween& tween);
    // A tween joined a sequence: the running list drops it at the next sweep.
    void NoteAdopted() { m_sweepRunning = true; }
    void Step();
    void Sweep();

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_killedSlots;
    std::vector<Tween*> m_running;  // tweens not inside a sequence, in creation order
    std::unordered_map<std::type_index, std::vector<std::unique_ptr<Tween>>> m_pools;
    Engine* m_engine = nullptr;  // the engine whose frames drive it
    int m_hook = 0;
    int m_busy = 0;
    bool m_sweepRunning = false;  // the running list holds killed or adopted tweens
    bool m_closing = false;       // cleared with `destroy`: the next use makes a new manager
    bool m_destroyPending = false;
};

}  // namespace hall::engine
