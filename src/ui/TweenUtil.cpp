// TweenUtil: the registry per transform and the control operations.
#include "ui/TweenUtil.h"

#include <string>

#include "core/GameDebug.h"
#include "engine/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenManager.h"

namespace hall {

using engine::Ease;

// Gives nullptr in three cases that callers treat alike: no transform, no entry for it, or an
// entry whose tween is gone. The pointer is meant for use at once; GetTween hands out a handle for
// keeping.
engine::Tween* TweenUtil::Registered(Transform* transform) {
    if (!transform) return nullptr;
    auto it = dic_Tween.find(Key(*transform));
    return it == dic_Tween.end() ? nullptr : it->second.Get();
}

// `transform` must not be null, as it is dereferenced unchecked.
TweenUtil::Tween TweenUtil::Register(Transform* transform, engine::Tween& tween) {
    Tween handle = tween.Handle();
    // One entry per transform: a second tween takes the place of the first, which is not stopped
    // here but can no longer be reached through the transform.
    dic_Tween[Key(*transform)] = handle;
    return handle;
}

TweenUtil::Tween TweenUtil::GetTween(Transform* transform) {
    engine::Tween* t = Registered(transform);
    return t ? t->Handle() : Tween{};
}

void TweenUtil::SetSpeed(Transform* transform, float speed) {
    if (engine::Tween* t = Registered(transform)) t->SetTimeScale(speed);
}

void TweenUtil::SetLoops(Transform* transform, int loop) {
    if (engine::Tween* t = Registered(transform)) t->SetLoops(loop);
}

void TweenUtil::SetEase(Transform* transform, Ease ease) {
    engine::Tween* t = Registered(transform);
    if (!t) return;
    // An unknown value, which a cast from an integer can produce, is logged by number and leaves
    // the tween's present ease in place.
    if (!engine::IsKnownEase(ease)) {
        GameDebug::LogError("Unknown ease " + std::to_string(static_cast<int>(ease)), "Normal");
        return;
    }
    t->SetEase(ease);
}

void TweenUtil::SetAutoKill(Transform* transform, bool isAutokill) {
    if (engine::Tween* t = Registered(transform)) t->SetAutoKill(isAutokill);
}

bool TweenUtil::IsActive(Transform* transform) {
    engine::Tween* t = Registered(transform);
    return t && t->IsActive();
}

bool TweenUtil::IsPlaying(Transform* transform) {
    engine::Tween* t = Registered(transform);
    return t && t->IsPlaying();
}

void TweenUtil::PlayForward(Transform* transform) {
    if (engine::Tween* t = Registered(transform); t && t->IsActive()) t->PlayForward();
}

void TweenUtil::PlayBackWard(Transform* transform) {
    if (engine::Tween* t = Registered(transform); t && t->IsActive()) t->PlayBackwards();
}

void TweenUtil::Stop(Transform* transform) {
    // The entry stays in the registry; only Remove, ClearAll and ResetForTests erase entries here.
    if (engine::Tween* t = Registered(transform)) t->Kill(false);
}

void TweenUtil::Pause(Transform* transform) {
    if (engine::Tween* t = Registered(transform)) t->Pause();
}

void TweenUtil::Restart(Transform* transform) {
    if (engine::Tween* t = Registered(transform)) t->Play();
}

// Without a tween this logs an error and returns a default vector; a registered tween that is no
// path gives the same vector without a log entry.
TweenUtil::Vector3 TweenUtil::PathGetPoint(Transform* transform, float pathPercentage) {
    engine::Tween* t = Registered(transform);
    if (!t) {
        GameDebug::LogError("Tween is not exist ", "Normal");
        return {};
    }
    auto* path = dynamic_cast<engine::PathTween*>(t);
    return path ? path->PathGetPoint(pathPercentage) : Vector3{};
}

float TweenUtil::GetPathLength(Transform* transform) {
    engine::Tween* t = Registered(transform);
    if (!t) {
        GameDebug::LogError("Tween is not exist ", "Normal");
        return 0;
    }
    auto* path = dynamic_cast<engine::PathTween*>(t);
    // A result of 0 can therefore also mean that the tween is not a path.
    return path ? path->PathLength() : 0;
}

void TweenUtil::Remove(Transform* transform) {
    // Only forgets the tween, which is neither stopped nor killed; an entry in `dic_func` stays as
    // well.
    if (transform) dic_Tween.erase(Key(*transform));
}

bool TweenUtil::HasStepFunction(Transform* transform) {
    return transform && dic_func.count(Key(*transform)) > 0;
}

// Works on a handle directly, so the tween need not be the one registered for a transform; an
// expired handle is ignored.
void TweenUtil::SetEase(const Tween& tween, Ease ease) {
    engine::Tween* t = tween.Get();
    if (!t) return;
    if (!engine::IsKnownEase(ease)) {
        GameDebug::LogError("Unknown ease " + std::to_string(static_cast<int>(ease)), "Normal");
        return;
    }
    t->SetEase(ease);
}

void TweenUtil::Init(bool b1, bool b2) {
    engine::TweenManager::Init(b1, b2, engine::TweenLogLevel::ErrorsOnly);
}

// Empties the registry and then clears the tween manager if there is one; `dic_func` and
// `pathList` are left as they are.
void TweenUtil::ClearAll() {
    dic_Tween.clear();
    if (engine::TweenManager* manager = engine::TweenManager::Existing()) manager->Clear(true);
}

// Empties all three containers but, unlike ClearAll, does not touch the tween manager, so tweens
// it holds are not cleared by this.
void TweenUtil::ResetForTests() {
    dic_Tween.clear();
    dic_func.clear();
    pathList.clear();
}

}  // namespace hall
