#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenHandle.h"
#include "lua/ScriptFunction.h"

namespace hall::engine {
class CanvasGroup;
class Graphic;
class Image;
class Slider;
class Transform;
class Tween;
}  // namespace hall::engine

namespace hall {

// The scripts' way to animate UI and scene objects: value tweens, transform tweens remembered
// per transform (so that later calls can control them by naming the transform), path tweens
// and sequences with callbacks into Lua. Main thread only.
//
// The registry only points at tweens: the tween engine owns them. An entry whose tween the
// engine has discarded (killed, auto-killed, cleared) counts as no tween; an entry never
// reaches a tween made later in the same storage.
class TweenUtil {
  public:
    using Tween = engine::TweenHandle;
    using Transform = engine::Transform;
    using Vector3 = engine::Vector3;

    // Value tweens (not registered): the start value is set at once, then animated to `to`.
    // A null target makes nothing.
    static Tween ToColor(engine::Graphic* g, engine::Color from, engine::Color to, float duration);
    // Only the alpha channel; red, green and blue are kept.
    static Tween ToAlpha(engine::Graphic* g, float from, float to, float duration);
    static Tween ToGroupAlpha(engine::CanvasGroup* cg, float from, float to, float duration);
    static Tween ToImageFillAoumt(engine::Image* img, float from, float to, float duration);
    // Each step sets the slider's value as a user would (its listeners hear it).
    static Tween ToSlider(engine::Slider* slider, float from, float to, float duration);

    // Transform tweens: each registers the new tween under `transform` (the previous entry's
    // tween goes on) and returns it. A null transform makes nothing.
    static Tween DOMove(Transform* transform, Vector3 endPoint, float duration);
    static Tween DOLocalMove(Transform* transform, Vector3 endPoint, float duration);
    static Tween DOScale(Transform* transform, Vector3 endScale, float duration);
    static Tween DORotate(Transform* transform, Vector3 endPoint, float duration);
    // Kills the transform's registered tween first when it is playing.
    static Tween DOLocalRotate(Transform* transform, Vector3 endPoint, float duration,
                               engine::RotateMode mode = engine::RotateMode::Shortest);

    // Path tweens through the points collected by DOAddPath (then emptied), or given.
    static void DOAddPath(Vector3 path);
    static Tween DOLocalPath(Transform* transform, float duration, engine::PathType pathType,
                             engine::PathMode pathMode, int resolution);
    static Tween DOPath(Transform* transform, float duration, engine::PathType pathType,
                        engine::PathMode pathMode, int resolution, bool isLookAt);
    static Tween DOLocalPath_E(Transform* transform, float duration, engine::PathType pathType,
                               engine::PathMode pathMode, int resolution, const std::vector<Vector3>& args);

    // Control by transform: nothing when no tween is registered.
    static Tween GetTween(Transform* transform);
    static void SetSpeed(Transform* transform, float speed);
    static void SetLoops(Transform* transform, int loop);
    // An unknown ease value is logged and leaves the ease as it was.
    static void SetEase(Transform* transform, engine::Ease ease);
    static void SetAutoKill(Transform* transform, bool isAutokill);
    static bool IsActive(Transform* transform);
    static bool IsPlaying(Transform* transform);
    static void PlayForward(Transform* transform);
    static void PlayBackWard(Transform* transform);
    static void Stop(Transform* transform);
    static void Pause(Transform* transform);
    // Plays from where it stands (it does not rewind).
    static void Restart(Transform* transform);
    static Vector3 PathGetPoint(Transform* transform, float pathPercentage);
    static float GetPathLength(Transform* transform);
    // At completion: func(self, transform), or func(transform) when `self` is nil; then func
    // and the transform's recorded step function are released. Fires once.
    static void OnComplete(Transform* transform, lua::ScriptFunctionPtr func, std::any self = {});
    // At each waypoint: func(index). Recorded per transform; the previous record is released.
    static void OnStepComplete(Transform* transform, lua::ScriptFunctionPtr func);
    static void Remove(Transform* transform);

    // On tweens and sequences.
    static void SetEase(const Tween& tween, engine::Ease ease);
    // At completion: func(arges...), then func is released. Fires once.
    static void OnComplete(const Tween& tween, lua::ScriptFunctionPtr func, std::vector<std::any> arges);
    static Tween Sequence();
    static void Append(const Tween& se, const Tween& t);
    static void Join(const Tween& se, const Tween& t);
    static void Prepend(const Tween& se, const Tween& t);
    static void Insert(const Tween& se, float atPositon, const Tween& t);
    static void AppendInterval(const Tween& se, float interval);
    static void PrependInterval(const Tween& se, float interval);
    // When the sequence reaches the callback: func(), then func is released.
    static void AppendCallback(const Tween& se, lua::ScriptFunctionPtr func);
    static void PrependCallback(const Tween& se, lua::ScriptFunctionPtr func);
    static void InsertCallback(const Tween& se, float atPositon, lua::ScriptFunctionPtr func);

    // Tween engine settings: recycling, safe mode, errors-only logging.
    static void Init(bool b1, bool b2);
    // Empties the registry, then clears the tween engine (its object included).
    static void ClearAll();

    static const std::vector<Vector3>& PathList() { return pathList; }
    static size_t RegisteredCount() { return dic_Tween.size(); }
    static bool HasStepFunction(Transform* transform);
    // Forgets the three collections without releasing anything (tests).
    static void ResetForTests();

  private:
    struct Key {
        uint32_t index = 0;
        uint32_t generation = 0;
        explicit Key(const engine::Object& object)
            : index(object.Id().index), generation(object.Id().generation) {}
        friend bool operator<(const Key& a, const Key& b) {
            return std::pair(a.index, a.generation) < std::pair(b.index, b.generation);
        }
    };

    static engine::Tween* Registered(Transform* transform);
    static Tween Register(Transform* transform, engine::Tween& tween);
    static std::vector<Vector3> TakePathList();

    static inline std::map<Key, Tween> dic_Tween;
    static inline std::map<Key, lua::ScriptFunctionPtr> dic_func;
    static inline std::vector<Vector3> pathList;
};

}  // namespace hall
