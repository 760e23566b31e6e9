#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/Tweener.h"

namespace hall::engine {

class Transform;
class PathTween;

// A rotation tween of Euler angles whose real end depends on the angles it starts from.
class RotateTween : public Tweener<Vector3> {
  public:
    RotateMode Mode() const { return m_mode; }

  protected:
    RotateTween() = default;
    Vector3 EndFor(const Vector3& start, const Vector3& end) const override;
    void Clear() override;

  private:
    friend class TweenManager;
    friend class TransformTweens;
    RotateMode m_mode = RotateMode::Shortest;
};

// Tweens of a transform's position, scale, rotation and path. Each tween has the transform as
// its target: it is killed when the transform is destroyed. World rotations are the sum of
// the Euler angles up the hierarchy, as world positions are the sum of the positions.
class TransformTweens {
  public:
    static Tweener<Vector3>& Move(Transform& transform, Vector3 end, float duration, TweenSpace space);
    static Tweener<Vector3>& Scale(Transform& transform, Vector3 end, float duration);
    // An unknown mode takes the shortest way (logged).
    static RotateTween& Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode,
                               TweenSpace space);
    static PathTween& Path(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                           PathMode mode, int resolution, TweenSpace space);

    static Vector3 WorldEuler(const Transform& transform);
    static void SetWorldEuler(Transform& transform, Vector3 euler);
};

}  // namespace hall::engine
