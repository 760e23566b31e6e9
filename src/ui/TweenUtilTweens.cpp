// TweenUtil: transform and path tweens.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TransformTweens.h"
#include "ui/TweenUtil.h"

namespace hall {

using engine::TransformTweens;
using engine::TweenSpace;

namespace {
// The orientation along a path that the path operations ask for: the direction of travel.
constexpr float kLookAhead = -1;
}  // namespace

// DOMove and DOLocalMove share TransformTweens::Move and differ only in the TweenSpace they pass,
// which decides whether `endPoint` is read as a world position or relative to the parent. The null
// check must come first because the transform is dereferenced to build the tween; the empty handle
// returned then counts as no tween.
TweenUtil::Tween TweenUtil::DOMove(Transform* transform, Vector3 endPoint, float duration) {
    if (!transform) return {};
    return Register(transform, TransformTweens::Move(*transform, endPoint, duration, TweenSpace::World));
}

TweenUtil::Tween TweenUtil::DOLocalMove(Transform* transform, Vector3 endPoint, float duration) {
    if (!transform) return {};
    return Register(transform, TransformTweens::Move(*transform, endPoint, duration, TweenSpace::Local));
}

TweenUtil::Tween TweenUtil::DOScale(Transform* transform, Vector3 endScale, float duration) {
    if (!transform) return {};
    return Register(transform, TransformTweens::Scale(*transform, endScale, duration));
}

TweenUtil::Tween TweenUtil::DORotate(Transform* transform, Vector3 endPoint, float duration) {
    if (!transform) return {};
    return Register(transform, TransformTweens::Rotate(*transform, endPoint, duration,
                                                       engine::RotateMode::Shortest, TweenSpace::World));
}

TweenUtil::Tween TweenUtil::DOLocalRotate(Transform* transform, Vector3 endPoint, float duration,
                                          engine::RotateMode mode) {
    if (!transform) return {};
    // This has to run before Register, which replaces the transform's entry: afterwards the old
    // tween could no longer be found by transform. Only a playing tween is killed. A paused one is
    // left alive and merely loses its entry, so a handle kept from earlier is then the way to
    // reach it.
    if (engine::Tween* previous = Registered(transform); previous && previous->IsPlaying())
        previous->Kill(false);
    return Register(transform,
                    TransformTweens::Rotate(*transform, endPoint, duration, mode, TweenSpace::Local));
}

void TweenUtil::DOAddPath(Vector3 path) {
    pathList.push_back(path);
}

// Swapping with an empty vector hands the points over without copying and leaves pathList empty.
// After DOAddPath(a) and DOAddPath(b), the next path gets {a, b} and the one after it starts from
// nothing.
std::vector<TweenUtil::Vector3> TweenUtil::TakePathList() {
    std::vector<Vector3> points;
    points.swap(pathList);
    return points;
}

TweenUtil::Tween TweenUtil::DOLocalPath(Transform* transform, float duration, engine::PathType pathType,
                                        engine::PathMode pathMode, int resolution) {
    // Returning before TakePathList means that a null transform does not use up the collected
    // points; they stay for the next path call.
    if (!transform) return {};
    transform->gameObject()->SetActive(true);
    engine::PathTween& tween = TransformTweens::Path(*transform, TakePathList(), duration, pathType, pathMode,
                                                     resolution, TweenSpace::Local);
    return Register(transform, tween);
}

TweenUtil::Tween TweenUtil::DOPath(Transform* transform, float duration, engine::PathType pathType,
                                   engine::PathMode pathMode, int resolution, bool isLookAt) {
    if (!transform) return {};
    // The points are taken into a local first because the starting position is read from them
    // before they are moved into the tween.
    std::vector<Vector3> points = TakePathList();
    // The object jumps to the first point at once, before the tween exists: with points (1,0,0)
    // and (5,0,0) it stands at (1,0,0) straight away. The check is needed because front() on an
    // empty vector is undefined.
    if (!points.empty()) transform->SetPosition(points.front());
    transform->gameObject()->SetActive(true);
    engine::PathTween& tween = TransformTweens::Path(*transform, std::move(points), duration, pathType,
                                                     pathMode, resolution, TweenSpace::World);
    if (isLookAt) tween.SetLookAt(kLookAhead);
    return Register(transform, tween);
}

// Works from `args` alone and leaves pathList untouched, so points gathered by DOAddPath still
// wait for the next DOPath or DOLocalPath.
TweenUtil::Tween TweenUtil::DOLocalPath_E(Transform* transform, float duration, engine::PathType pathType,
                                          engine::PathMode pathMode, int resolution,
                                          const std::vector<Vector3>& args) {
    if (!transform) return {};
    if (!args.empty()) transform->SetPosition(args.front());
    transform->gameObject()->SetActive(true);
    engine::PathTween& tween =
        TransformTweens::Path(*transform, args, duration, pathType, pathMode, resolution, TweenSpace::Local);
    tween.SetLookAt(kLookAhead);
    // Once the finished tween is discarded, its entry counts as no tween, so later control calls
    // that name the transform do nothing.
    tween.SetAutoKill(true);
    return Register(transform, tween);
}

}  // namespace hall
