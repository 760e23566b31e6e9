/*
 * Gives tweens their slots and serials, advances the running ones once a frame and discards the
 * dead ones afterwards. Adopt stores a new tween in a slot and appends it to the running list,
 * which Step walks from a frame hook. A kill only marks and queues a slot through NoteKilled;
 * Sweep frees it later, when no BusyScope is open, so pointers held during callbacks stay valid.
 * Handles are checked against slot and serial on each lookup. Settings and the serial counter are
 * process-wide and outlive any one manager.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/tween/Sequence.h"

namespace hall::engine {

namespace {

struct Settings {
    bool recycleTweens = false;
    bool safeMode = true;
    TweenLogLevel logLevel = TweenLogLevel::Default;
};

Settings g_settings;
uint64_t g_nextSerial = 0;         // serials are unique in the process, across engines
WeakRef<TweenManager> g_instance;  // the current engine's manager

}  // namespace

Tween* TweenHandle::Get() const {
    return TweenManager::Resolve(*this);
}

// Scopes nest, so only the outermost one acts on a pending destroy. The flag is cleared first so
// that the request is carried out once.
TweenManager::BusyScope::~BusyScope() {
    if (--m_manager.m_busy > 0 || !m_manager.m_destroyPending) return;
    m_manager.m_destroyPending = false;
    Destroy(m_manager.gameObject());
}

TweenManager& TweenManager::Instance() {
    TweenManager* manager = g_instance.Get();
    // A manager that is closing or belongs to another engine is passed over, so a tween made by a
    // kill callback during Clear(true) lands in a new manager.
    if (manager && !manager->m_closing && !manager->IsDestroying() &&
        manager->m_engine == Engine::TryCurrent())
        return *manager;
    GameObject* go = GameObject::Create(kObjectName);
    DontDestroyOnLoad(go);
    manager = go->AddComponent<TweenManager>();
    g_instance = manager;
    return *manager;
}

TweenManager* TweenManager::Existing() {
    return g_instance.Get();
}

GameObject* TweenManager::EngineObject() {
    TweenManager* manager = g_instance.Get();
    return manager ? manager->gameObject() : nullptr;
}

Tween* TweenManager::Resolve(const TweenHandle& handle) {
    if (handle.m_serial == 0) return nullptr;
    TweenManager* manager = g_instance.Get();
    if (!manager || handle.m_slot >= manager->m_slots.size()) return nullptr;
    const Slot& slot = manager->m_slots[handle.m_slot];
    // The serial guards against slot reuse: a handle with slot 3, serial 10 fails once slot 3
    // holds serial 25. The killed flag makes handles fail at once, before the sweep.
    if (slot.serial != handle.m_serial || !slot.tween || slot.tween->m_killed) return nullptr;
    return slot.tween.get();
}

void TweenManager::Init(bool recycleTweens, bool safeMode, TweenLogLevel logLevel) {
    g_settings.recycleTweens = recycleTweens;
    g_settings.safeMode = safeMode;
    g_settings.logLevel = logLevel;
}

bool TweenManager::RecycleTweens() {
    return g_settings.recycleTweens;
}

bool TweenManager::SafeMode() {
    return g_settings.safeMode;
}

TweenLogLevel TweenManager::LogLevel() {
    return g_settings.logLevel;
}

void TweenManager::Log(LogType type, std::string_view text) {
    switch (g_settings.logLevel) {
        case TweenLogLevel::Verbose:
            break;
        case TweenLogLevel::Default:
            if (type == LogType::Log) return;
            break;
        case TweenLogLevel::ErrorsOnly:
            if (type != LogType::Error) return;
            break;
    }
    PlatformLog::Write(type, std::string("Tweens: ").append(text));
}

Sequence& TweenManager::CreateSequence() {
    return Create<Sequence>();
}

void TweenManager::Adopt(std::unique_ptr<Tween> tween) {
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Tween& t = *tween;
    t.m_manager = this;
    t.m_slot = slot;
    // Incremented before use, so the first serial is 1 and 0 stays free to mean a null handle.
    t.m_serial = ++g_nextSerial;
    m_slots[slot] = Slot{std::move(tween), t.m_serial};
    m_running.push_back(&t);
}

void TweenManager::NoteKilled(Tween& tween) {
    m_killedSlots.push_back(tween.m_slot);
    m_sweepRunning = true;
}

int TweenManager::KillAll(bool complete) {
    // Works on a snapshot of handles, because kill callbacks may add or kill tweens. One that died
    // before its turn no longer resolves and is not counted.
    std::vector<TweenHandle> handles;
    for (Tween* t : m_running)
        if (!t->m_killed && !t->m_parent) handles.push_back(t->Handle());
    int killed = 0;
    BusyScope busy(*this);
    for (const TweenHandle& h : handles) {
        if (Tween* t = h.Get()) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::Clear(bool destroy) {
    if (!destroy) {
        {
            // The inner block closes this scope before m_busy is tested; a count still above zero
            // means an outer caller is running, and sweeping is left for later.
            BusyScope busy(*this);
            KillAll(false);
        }
        if (m_busy == 0) {
            Sweep();
            m_pools.clear();
        }
        return;
    }
    m_closing = true;
    BusyScope busy(*this);  // destroys the object when the outermost scope closes
    KillAll(false);
    m_destroyPending = true;
}

// Walks the slots rather than the running list, so tweens inside sequences count too.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const Slot& s : m_slots)
        n += s.tween && !s.tween->m_killed;
    return n;
}

size_t TweenManager::PooledCount() const {
    size_t n = 0;
    for (auto& [type, pool] : m_pools)
        n += pool.size();
    return n;
}

void TweenManager::Awake() {
    m_engine = &Engine::Current();
    m_hook = m_engine->AddFrameHook(Engine::FramePhase::BeforeTasks, [this] { Step(); });
}

void TweenManager::OnDestroy() {
    if (m_engine) m_engine->RemoveFrameHook(m_hook);
    m_closing = true;
    // Cleared before KillAll, whose own scope would otherwise destroy the object again, and once
    // more after it, since a callback may have asked for destruction.
    m_destroyPending = false;
    KillAll(false);
    m_destroyPending = false;
    Sweep();
    m_pools.clear();
    // Instance may already have registered a successor, which must stay.
    if (g_instance.Get() == this) g_instance.Reset();
}

void TweenManager::Step() {
    const float dt = m_engine->time().deltaTime;
    {
        BusyScope busy(*this);
        // Tweens made by callbacks during the update join it at once, at their start.
        for (size_t i = 0; i < m_running.size(); ++i) {
            Tween* t = m_running[i];
            if (t->m_killed || t->m_parent) continue;
            // A new tween gets a zero step: with dt 0.02 it advances by 0, then by 0.02 next
            // frame.
            const float step = t->m_fresh ? 0.0f : dt;
            t->m_fresh = false;
            if (!t->m_playing) continue;
            if (!t->m_target.IsNull() && !t->m_target.Get()) {
                if (!g_settings.safeMode)
                    Log(LogType::Warning, "a tween's target was destroyed; the tween is killed");
                t->KillNow();
                continue;
            }
            t->Advance(step);
        }
    }
    if (m_busy == 0) Sweep();
}

void TweenManager::Sweep() {
    if (!m_sweepRunning) return;
    m_sweepRunning = false;
    std::erase_if(m_running, [](Tween* t) { return t->m_killed || t->m_parent; });
    std::vector<uint32_t> killed;
    // Swapped out because Clear releases callbacks, and destroying what they captured may queue
    // further kills; those wait for the next sweep.
    killed.swap(m_killedSlots);
    for (uint32_t index : killed) {
        Slot& slot = m_slots[index];
        std::unique_ptr<Tween> tween = std::move(slot.tween);
        slot.serial = 0;
        if (!tween) continue;
        m_freeSlots.push_back(index);
        tween->Clear();  // lets go of its callbacks now
        if (g_settings.recycleTweens && !m_closing) {
            Tween& t = *tween;
            // Keyed by the dynamic type, which Create relies on when it casts a pooled tween to T.
            m_pools[std::type_index(typeid(t))].push_back(std::move(tween));
        }
    }
}

}  // namespace hall::engine
