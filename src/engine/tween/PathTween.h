#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace hall::engine {

class Transform;

// Moves a transform along a path that starts where the transform stands when the tween starts
// and then runs through the given points in order: waypoint 0 is that start, waypoint i the
// i-th given point. The waypoint callback gets each index as the tween reaches it. Incremental
// loops restart.
class PathTween : public Tween {
  public:
    void Setup(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
               PathMode mode, int resolution, TweenSpace space);
    // Turns the transform along the path (the path mode picks the axes). `lookAhead` > 0 looks
    // at the point that fraction of the path ahead; 0 or less follows the direction of travel.
    PathTween& SetLookAt(float lookAhead);

    // In the path's space. Before the tween starts, from where the transform stands now.
    Vector3 PathGetPoint(float fraction) const;
    float PathLength() const;
    PathType GetPathType() const { return m_type; }
    PathMode GetPathMode() const { return m_mode; }
    TweenSpace Space() const { return m_space; }
    bool OrientsAlongPath() const { return m_orient; }
    float LookAhead() const { return m_lookAhead; }
    const std::vector<Vector3>& GivenPoints() const { return m_points; }

  protected:
    PathTween() = default;

    void Startup() override;
    void Apply(int loop, double fromFraction, double toFraction, bool fromStart) override;
    void Clear() override;

  private:
    friend class TweenManager;

    const TweenPath& CurrentPath() const;
    void BuildFrom(const Transform& transform) const;
    void Orient(Transform& transform, float fraction) const;
    void RaiseWaypoints(float from, float to, bool fromStart);

    WeakRef<Transform> m_transform;
    std::vector<Vector3> m_points;
    PathType m_type = PathType::Linear;
    PathMode m_mode = PathMode::Full3D;
    int m_resolution = TweenPath::kDefaultResolution;
    TweenSpace m_space = TweenSpace::World;
    bool m_orient = false;
    float m_lookAhead = 0;
    mutable TweenPath m_path;
    mutable bool m_pathBuilt = false;
};

}  // namespace hall::engine
