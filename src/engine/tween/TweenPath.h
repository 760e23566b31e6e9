#pragma once

#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/TweenEnums.h"

namespace hall::engine {

// The geometry of a path through points: straight segments or a Catmull-Rom curve sampled
// `resolution` times per segment. Positions along it are measured by length, so a path tween
// moves at an even speed whatever the spacing of its points.
class TweenPath {
  public:
    static constexpr int kDefaultResolution = 10;
    static constexpr int kMaxResolution = 1000;

    // `resolution` below 1 takes the default; above the maximum, the maximum. A path of one
    // point (or of none: then the origin) has length 0 and stays on that point.
    void Build(std::vector<Vector3> points, PathType type, int resolution);

    float Length() const { return m_length; }
    const std::vector<Vector3>& Points() const { return m_points; }
    // The point at a fraction (0 to 1, clamped) of the length.
    Vector3 PointAt(float fraction) const;
    // Where point `index` lies, as a fraction of the length (0 on a path of length 0).
    float WaypointFraction(size_t index) const;

  private:
    Vector3 Evaluate(size_t segment, float t) const;

    std::vector<Vector3> m_points;
    PathType m_type = PathType::Linear;
    int m_resolution = 1;
    std::vector<float> m_lengths;  // length from the start to each sample
    float m_length = 0;
};

}  // namespace hall::engine
