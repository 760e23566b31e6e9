/*
 * Moves a transform along a path, turns it along the way and reports the waypoints it passes.
 * Setup stores the points and leaves the building for later, because the path begins where the
 * transform stands when Startup runs. Apply eases the time fraction, places the transform, turns
 * it and then raises waypoints, so a waypoint callback sees the object already in place. The built
 * path is a cache shared by the const queries and Apply.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace hall::engine {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kTravelStep = 0.001f;  // how far apart the two points that give the travel direction lie

Vector3 PositionIn(const Transform& t, TweenSpace space) {
    return space == TweenSpace::Local ? t.localPosition : t.position();
}
}  // namespace

void PathTween::Setup(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                      PathMode mode, int resolution, TweenSpace space) {
    if (!IsKnownPathType(type)) {
        TweenManager::Log(LogType::Warning, "Unknown path type " + std::to_string(static_cast<int>(type)) +
                                                "; the path is linear");
        type = PathType::Linear;
    }
    if (!IsKnownPathMode(mode)) {
        TweenManager::Log(LogType::Warning, "Unknown path mode " + std::to_string(static_cast<int>(mode)) +
                                                "; the object is not turned");
        mode = PathMode::Ignore;
    }
    m_transform = &transform;
    SetTarget(&transform);
    m_points = std::move(points);
    m_type = type;
    m_mode = mode;
    m_resolution = resolution;
    m_space = space;
    // Makes the next query or start build from the new points.
    m_pathBuilt = false;
    SetDurationValue(duration);
}

PathTween& PathTween::SetLookAt(float lookAhead) {
    m_orient = true;
    // NaN or infinity becomes 0, which Orient takes as following the direction of travel.
    m_lookAhead = std::isfinite(lookAhead) ? lookAhead : 0;
    return *this;
}

void PathTween::BuildFrom(const Transform& transform) const {
    std::vector<Vector3> all;
    all.reserve(m_points.size() + 1);
    all.push_back(PositionIn(transform, m_space));
    all.insert(all.end(), m_points.begin(), m_points.end());
    m_path.Build(std::move(all), m_type, m_resolution);
    m_pathBuilt = true;
}

// Builds on first use. With the transform gone there is no start position, so the path gets the
// given points alone.
const TweenPath& PathTween::CurrentPath() const {
    if (!m_pathBuilt) {
        if (const Transform* t = m_transform.Get()) {
            BuildFrom(*t);
        } else {
            m_path.Build(m_points, m_type, m_resolution);
            m_pathBuilt = true;
        }
    }
    return m_path;
}

Vector3 PathTween::PathGetPoint(float fraction) const {
    return CurrentPath().PointAt(fraction);
}

float PathTween::PathLength() const {
    return CurrentPath().Length();
}

void PathTween::Startup() {
    // Builds even if a query already did, since the transform may have moved in between.
    if (const Transform* t = m_transform.Get()) BuildFrom(*t);
}

void PathTween::Apply(int /*loop*/, double fromFraction, double toFraction, bool fromStart) {
    Transform* t = m_transform.Get();
    if (!t) return;
    const TweenPath& path = CurrentPath();
    // An ease that overshoots, say to 1.1, is held at the end of the path.
    const float to = std::clamp(EasedFraction(toFraction), 0.0f, 1.0f);
    const Vector3 p = path.PointAt(to);
    if (m_space == TweenSpace::Local) {
        t->localPosition = p;
    } else {
        t->SetPosition(p);
    }
    if (m_orient && m_mode != PathMode::Ignore) Orient(*t, to);
    if (HasWaypointCallback() && !Muted())
        RaiseWaypoints(std::clamp(EasedFraction(fromFraction), 0.0f, 1.0f), to, fromStart);
}

// Compares eased fractions, so an ease that swings back takes the backward branch. Forwards the
// range is (from, to], backwards [to, from): moving from 0.2 to 0.5 raises a waypoint at 0.5, and
// going on to 0.9 does not raise it again. fromStart also lets in one lying exactly at from. It
// reads m_path directly, so Apply must have called CurrentPath first.
void PathTween::RaiseWaypoints(float from, float to, bool fromStart) {
    const TweenPath& path = m_path;
    const size_t count = path.Points().size();
    if (to >= from) {
        for (size_t i = 0; i < count; ++i) {
            const float w = path.WaypointFraction(i);
            if (((from < w && w <= to) || (fromStart && w == from)) && !RaiseWaypoint(static_cast<int>(i)))
                return;
        }
        return;
    }
    for (size_t i = count; i-- > 0;) {
        const float w = path.WaypointFraction(i);
        if (to <= w && w < from && !RaiseWaypoint(static_cast<int>(i))) return;
    }
}

void PathTween::Orient(Transform& t, float fraction) const {
    const TweenPath& path = m_path;
    Vector3 direction;
    if (m_lookAhead > 0) {
        // Near the end both points keep their distance: at 0.95 with a look-ahead of 0.1 they are
        // 0.9 and 1, so the direction does not shrink to nothing.
        const float ahead = std::min(1.0f, fraction + m_lookAhead);
        direction = path.PointAt(ahead) - path.PointAt(std::max(0.0f, ahead - m_lookAhead));
    } else {
        direction = path.PointAt(std::min(1.0f, fraction + kTravelStep)) -
                    path.PointAt(std::max(0.0f, fraction - kTravelStep));
    }
    // Points that coincide give no direction, so the old angles stay.
    if (direction.Magnitude() < 1e-6f) return;
    // Starting from the present angles keeps the axes that the mode leaves alone.
    Vector3 euler = m_space == TweenSpace::Local ? t.localEulerAngles : TransformTweens::WorldEuler(t);
    switch (m_mode) {
        case PathMode::Full3D:
            // Pitch is negated: direction (0, 1, 1) gives x = -45 and y = 0.
            euler.x = -std::atan2(direction.y, std::hypot(direction.x, direction.z)) * kDegrees;
            euler.y = std::atan2(direction.x, direction.z) * kDegrees;
            break;
        case PathMode::TopDown:
            euler.y = std::atan2(direction.x, direction.z) * kDegrees;
            break;
        case PathMode::SideView:
            euler.z = std::atan2(direction.y, direction.x) * kDegrees;
            break;
        case PathMode::Ignore:
            return;
    }
    if (m_space == TweenSpace::Local) {
        t.localEulerAngles = euler;
    } else {
        TransformTweens::SetWorldEuler(t, euler);
    }
}

void PathTween::Clear() {
    Tween::Clear();
    m_transform.Reset();
    m_points.clear();
    m_type = PathType::Linear;
    m_mode = PathMode::Full3D;
    m_resolution = TweenPath::kDefaultResolution;
    m_space = TweenSpace::World;
    m_orient = false;
    m_lookAhead = 0;
    // m_path keeps its old contents; this flag stops CurrentPath from handing them out.
    m_pathBuilt = false;
}

}  // namespace hall::engine
