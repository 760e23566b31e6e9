/*
 * Builds the tweens that move, scale, rotate or lead a transform along a path, and does the Euler
 * arithmetic they need. Getters and setters hold a weak reference by value, because they outlive
 * the call that makes them and may outlive the transform. Rotations work on plain Euler sums, with
 * the world angles found by adding those of the ancestors. The end angle of a rotation is worked
 * out from its start by EndFor rather than when the tween is created.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <string>

#include "engine/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenManager.h"

namespace hall::engine {

namespace {

// The same angle brought into (-180, 180].
float WrapDegrees(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, -190 becomes 170 and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Sums the ancestors' angles without the transform's own; a root gives the default vector.
Vector3 ParentEuler(const Transform& t) {
    Vector3 sum;
    for (const Transform* p = t.parent(); p; p = p->parent())
        sum = sum + p->localEulerAngles;
    return sum;
}

}  // namespace

// Full keeps the end as given and may turn more than once around; Relative adds it to the start.
// Shortest wraps the difference on each axis: from 350 to 10 the difference of -340 becomes 20, so
// the tween runs to 370 instead of turning back through 340 degrees.
Vector3 RotateTween::EndFor(const Vector3& start, const Vector3& end) const {
    switch (m_mode) {
        case RotateMode::Full:
            return end;
        case RotateMode::Relative:
            return start + end;
        case RotateMode::Shortest:
            break;
    }
    return {start.x + WrapDegrees(end.x - start.x), start.y + WrapDegrees(end.y - start.y),
            start.z + WrapDegrees(end.z - start.z)};
}

void RotateTween::Clear() {
    Tweener<Vector3>::Clear();
    m_mode = RotateMode::Shortest;
}

Vector3 TransformTweens::WorldEuler(const Transform& transform) {
    return transform.localEulerAngles + ParentEuler(transform);
}

// The inverse of WorldEuler: with ancestors adding up to 30, a world angle of 90 is stored as a
// local 60. The result holds for the parents' angles at the time of the call.
void TransformTweens::SetWorldEuler(Transform& transform, Vector3 euler) {
    transform.localEulerAngles = euler - ParentEuler(transform);
}

// The two branches differ in the position they read and write. Once the transform is gone, the
// getter gives a default vector and the setter does nothing.
Tweener<Vector3>& TransformTweens::Move(Transform& transform, Vector3 end, float duration, TweenSpace space) {
    WeakRef<Transform> ref(&transform);
    Tweener<Vector3>& tween =
        space == TweenSpace::Local
            ? TweenManager::Instance().To<Vector3>([ref] { return ref ? ref->localPosition : Vector3{}; },
                                                   [ref](Vector3 v) {
                                                       if (Transform* t = ref.Get()) t->localPosition = v;
                                                   },
                                                   end, duration)
            : TweenManager::Instance().To<Vector3>([ref] { return ref ? ref->position() : Vector3{}; },
                                                   [ref](Vector3 v) {
                                                       if (Transform* t = ref.Get()) t->SetPosition(v);
                                                   },
                                                   end, duration);
    tween.SetTarget(&transform);
    return tween;
}

Tweener<Vector3>& TransformTweens::Scale(Transform& transform, Vector3 end, float duration) {
    WeakRef<Transform> ref(&transform);
    Tweener<Vector3>& tween = TweenManager::Instance().To<Vector3>(
        [ref] {
            // A missing transform reads as unscaled rather than as zero size.
            return ref ? ref->localScale : Vector3{1, 1, 1};
        },
        [ref](Vector3 v) {
            if (Transform* t = ref.Get()) t->localScale = v;
        },
        end, duration);
    tween.SetTarget(&transform);
    return tween;
}

RotateTween& TransformTweens::Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode,
                                     TweenSpace space) {
    if (!IsKnownRotateMode(mode)) {
        TweenManager::Log(LogType::Warning, "Unknown rotate mode " + std::to_string(static_cast<int>(mode)) +
                                                "; the shortest way is taken");
        mode = RotateMode::Shortest;
    }
    WeakRef<Transform> ref(&transform);
    // Created directly instead of through To, since the tween must be a RotateTween for its EndFor
    // to apply.
    RotateTween& tween = TweenManager::Instance().Create<RotateTween>();
    tween.m_mode = mode;
    if (space == TweenSpace::Local) {
        tween.Setup([ref] { return ref ? ref->localEulerAngles : Vector3{}; },
                    [ref](Vector3 v) {
                        if (Transform* t = ref.Get()) t->localEulerAngles = v;
                    },
                    endEuler, duration);
    } else {
        // Reads and writes both go through the ancestor sum, so start, end and each written value
        // are all world angles.
        tween.Setup([ref] { return ref ? WorldEuler(*ref.Get()) : Vector3{}; },
                    [ref](Vector3 v) {
                        if (Transform* t = ref.Get()) SetWorldEuler(*t, v);
                    },
                    endEuler, duration);
    }
    tween.SetTarget(&transform);
    return tween;
}

PathTween& TransformTweens::Path(Transform& transform, std::vector<Vector3> points, float duration,
                                 PathType type, PathMode mode, int resolution, TweenSpace space) {
    PathTween& tween = TweenManager::Instance().Create<PathTween>();
    // Setup also sets the target, so it is not set here as the other builders do.
    tween.Setup(transform, std::move(points), duration, type, mode, resolution, space);
    return tween;
}

}  // namespace hall::engine
