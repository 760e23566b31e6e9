/*
 * Finds box overlaps for triggers. Enabled colliders share one list, and each hooks its own
 * FixedStep into the engine. A trigger's step tests it against that list, compares the result with
 * the contacts of its previous step and raises enter, stay or exit on its own object's listeners.
 * Listeners may destroy colliders, so the lists hold weak references that are resolved again
 * before use.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace hall::engine {

namespace {
// Every enabled collider, in enabling order.
std::vector<WeakRef<Collider>>& Enabled() {
    // Never freed, so a collider disabled during program exit still finds the list.
    static auto* colliders = new std::vector<WeakRef<Collider>>();
    return *colliders;
}

bool Contains(const std::vector<WeakRef<Collider>>& list, const Collider* c) {
    return std::any_of(list.begin(), list.end(), [&](const WeakRef<Collider>& r) { return r.Get() == c; });
}
}  // namespace

Vector3 Collider::WorldCenter() const {
    // Only the object's own local scale counts here, not its parents'.
    Vector3 scale = transform()->localScale;
    return transform()->position() + Vector3{center.x * scale.x, center.y * scale.y, center.z * scale.z};
}

Vector3 Collider::WorldSize() const {
    Vector3 scale = transform()->localScale;
    // A mirrored object has a negative scale; the absolute value keeps the extents usable: size 2
    // at scale -3 gives 6.
    return {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)};
}

bool Collider::Overlaps(const Collider& other) const {
    Vector3 a = WorldCenter(), b = other.WorldCenter();
    Vector3 sa = WorldSize(), sb = other.WorldSize();
    // Compares twice the centre distance with the sum of the full extents. Unit boxes 0.9 apart on
    // x give 1.8 < 2 and overlap on that axis; at 1 apart, 2 < 2 fails, so touching faces do not
    // count.
    return std::fabs(a.x - b.x) * 2 < sa.x + sb.x && std::fabs(a.y - b.y) * 2 < sa.y + sb.y &&
           std::fabs(a.z - b.z) * 2 < sa.z + sb.z;
}

std::vector<Collider*> Collider::Contacts() const {
    std::vector<Collider*> out;
    for (const auto& r : m_contacts)
        if (Collider* c = r.Get()) out.push_back(c);
    return out;
}

void Collider::OnEnable() {
    Enabled().emplace_back(this);
    // The hook holds a weak reference rather than `this`, so a call after the collider is gone
    // does nothing.
    WeakRef<Collider> self(this);
    m_hook = Engine::Current().AddFixedStepHook([self] {
        if (Collider* c = self.Get()) c->FixedStep();
    });
}

void Collider::OnDisable() {
    std::erase_if(Enabled(), [this](const WeakRef<Collider>& r) { return !r.Get() || r.Get() == this; });
    // Zero means no hook, which makes the second run from OnDestroy harmless. The engine itself
    // may already be gone.
    if (m_hook)
        if (Engine* engine = Engine::TryCurrent()) engine->RemoveFixedStepHook(m_hook);
    m_hook = 0;
    // Contacts are dropped without raising an exit.
    m_contacts.clear();
}

void Collider::OnDestroy() {
    OnDisable();
}

void Collider::Raise(void (ITriggerListener::*event)(Collider*), Collider* other) {
    std::vector<WeakRef<Component>> listeners;
    for (auto& c : gameObject()->Components())
        if (dynamic_cast<ITriggerListener*>(c.get()) && !c->IsDestroying()) listeners.emplace_back(c.get());
    WeakRef<Collider> otherRef(other);
    for (auto& ref : listeners) {
        // A listener may destroy either side; a gone one hears nothing more.
        Component* listener = ref.Get();
        if (!listener || !listener->isActiveAndEnabled() || !otherRef.Get()) continue;
        (dynamic_cast<ITriggerListener*>(listener)->*event)(other);
    }
}

void Collider::FixedStep() {
    if (!isTrigger || !isActiveAndEnabled()) return;
    WeakRef<Collider> self(this);
    std::vector<WeakRef<Collider>> current;
    for (const auto& ref : std::vector<WeakRef<Collider>>(Enabled())) {
        Collider* other = ref.Get();
        if (!other || other == this || other->gameObject() == gameObject() || !other->isActiveAndEnabled())
            continue;
        if (Overlaps(*other)) current.emplace_back(other);
    }
    // The new contacts are in place before any event, so a listener calling Contacts sees this
    // step's result. The loops use the local lists because a listener may disable this collider,
    // which clears m_contacts.
    std::vector<WeakRef<Collider>> previous = std::move(m_contacts);
    m_contacts = current;
    for (const auto& ref : current) {
        // A listener may have destroyed this collider; its members must not be touched after that.
        if (!self.Get()) return;
        if (Collider* other = ref.Get())
            Raise(Contains(previous, other) ? &ITriggerListener::OnTriggerStay
                                            : &ITriggerListener::OnTriggerEnter,
                  other);
    }
    for (const auto& ref : previous) {
        if (!self.Get()) return;
        Collider* other = ref.Get();
        // With A and B before and B and C now, B gets stay, C enter and then A exit. A collider
        // destroyed since the last step gets no exit, while one merely disabled does.
        if (other && !Contains(current, other)) Raise(&ITriggerListener::OnTriggerExit, other);
    }
}

}  // namespace hall::engine
