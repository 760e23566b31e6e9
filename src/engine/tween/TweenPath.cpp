/*
 * Turns waypoints into a table of running lengths, then finds positions by distance travelled
 * instead of by curve parameter. Build fixes the samples per segment and fills the table through
 * Evaluate; PointAt searches the table and calls Evaluate again, while WaypointFraction reads it
 * directly.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace hall::engine {

void TweenPath::Build(std::vector<Vector3> points, PathType type, int resolution) {
    m_points = std::move(points);
    if (m_points.empty()) m_points.push_back({});
    m_type = IsKnownPathType(type) ? type : PathType::Linear;
    if (resolution < 1) resolution = kDefaultResolution;
    // One sample is enough for a straight segment, whose chord is its exact length; a curve's
    // length is the sum of its short chords.
    m_resolution = m_type == PathType::Linear ? 1 : std::min(resolution, kMaxResolution);

    const size_t segments = m_points.size() - 1;
    m_lengths.assign(1, 0.0f);
    m_lengths.reserve(segments * static_cast<size_t>(m_resolution) + 1);
    Vector3 previous = m_points.front();
    float total = 0;
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= m_resolution; ++k) {
            Vector3 p = Evaluate(s, static_cast<float>(k) / static_cast<float>(m_resolution));
            total += (p - previous).Magnitude();
            m_lengths.push_back(total);
            previous = p;
        }
    }
    m_length = total;
}

Vector3 TweenPath::Evaluate(size_t segment, float t) const {
    const Vector3& p1 = m_points[segment];
    const Vector3& p2 = m_points[segment + 1];
    if (m_type == PathType::Linear) return p1 + (p2 - p1) * t;
    // The ends repeat their point, so the curve starts and ends on the path's ends.
    const Vector3& p0 = m_points[segment == 0 ? 0 : segment - 1];
    const Vector3& p3 = m_points[std::min(segment + 2, m_points.size() - 1)];
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

Vector3 TweenPath::PointAt(float fraction) const {
    if (m_points.size() < 2 || m_length <= 0) return m_points.empty() ? Vector3{} : m_points.front();
    const float target = std::clamp(fraction, 0.0f, 1.0f) * m_length;
    // Taking the first sample beyond the target skips samples of equal length, which repeated
    // points produce. At fraction 1 there is none, so the last point is returned.
    auto it = std::upper_bound(m_lengths.begin(), m_lengths.end(), target);
    if (it == m_lengths.end()) return m_points.back();
    const size_t k = static_cast<size_t>(it - m_lengths.begin()) - 1;  // sample before the target
    const float span = m_lengths[k + 1] - m_lengths[k];
    const float local = span > 0 ? (target - m_lengths[k]) / span : 0;
    const size_t res = static_cast<size_t>(m_resolution);
    // With 10 samples per segment, k = 23 and local = 0.5 give segment 2 and t = (3 + 0.5) / 10 =
    // 0.35.
    const size_t segment = k / res;
    const float t = (static_cast<float>(k % res) + local) / static_cast<float>(m_resolution);
    return Evaluate(segment, t);
}

float TweenPath::WaypointFraction(size_t index) const {
    if (m_length <= 0 || index >= m_points.size()) return 0;
    // Each segment adds m_resolution entries after the leading 0, so waypoint 2 at 10 samples is
    // entry 20.
    return m_lengths[index * static_cast<size_t>(m_resolution)] / m_length;
}

}  // namespace hall::engine
