#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenHandle.h"

namespace hall::engine {

class TweenManager;
class Sequence;

// Base of every tween: a timeline of `loops` loops of `duration` seconds after a start delay,
// played forwards or backwards by the frame loop (TweenManager), with completion, loop and
// waypoint callbacks. The manager owns every tween; code keeps a TweenHandle across frames (a
// reference stays usable until the next frame's tween update even after a kill).
//
// A tween captures its start values when it first plays (after its delay) and is first shown
// in the frame it was created in, at its start. A duration of zero or less completes on the
// first update; such a tween has a single loop.
class Tween {
  public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenHandle Handle() const;

    // Settings; each returns the tween so that calls chain. An unknown ease value leaves the
    // ease as it was (logged).
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, const Easing::Params& params);
    Tween& SetDelay(float seconds);
    // -1 loops forever; 0 is taken as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Negative scales are taken as 0.
    Tween& SetTimeScale(float scale);
    Tween& SetAutoKill(bool autoKill);
    // The object the tween animates: when it is destroyed the tween is killed.
    Tween& SetTarget(const Object* target);

    // Callbacks; each replaces the previous one of its kind. They run on the main thread; an
    // exception from one is reported as a callback error of the frame and the tweens go on.
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);       // each finished loop
    Tween& OnWaypointChange(std::function<void(int)> callback);  // path tweens: each point reached
    Tween& OnKill(std::function<void()> callback);

    // Control. A killed tween ignores all of these; a tween inside a sequence is controlled
    // through its sequence (logged and ignored here).
    void Play();  // resumes in the current direction; nothing when already at that end
    void Pause();
    void PlayForward();
    void PlayBackwards();
    // Back to the start (values included) and plays forwards, with or without the delay again.
    void Restart(bool includeDelay = true);
    // Back to the start and paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end and completes (an endless tween: to the end of its current loop).
    void Complete();
    void Kill(bool complete = false);

    bool IsActive() const { return !m_killed; }
    bool IsPlaying() const;
    bool IsComplete() const { return m_complete; }
    bool IsBackwards() const { return m_backwards; }
    bool IsInSequence() const { return m_parent != nullptr; }
    bool HasStarted() const { return m_started; }
    float Duration() const { return static_cast<float>(m_duration); }
    // All loops, delay excluded; infinity when endless.
    float FullDuration() const;
    float Delay() const { return m_delay; }
    int Loops() const { return m_loops; }
    LoopType GetLoopType() const { return m_loopType; }
    int CompletedLoops() const;
    // Played time: delay excluded, loops included.
    double Position() const { return m_position; }
    Ease GetEase() const { return m_ease; }
    float TimeScale() const { return m_timeScale; }
    bool AutoKill() const { return m_autoKill; }

  protected:
    Tween();

    TweenManager& Manager() const { return *m_manager; }
    float EasedFraction(double fraction) const {
        return Easing::Evaluate(m_easeCurve, static_cast<float>(fraction), m_easeParams);
    }
    void SetDurationValue(double seconds);
    bool Muted() const { return m_mute; }
    // Raises a callback (not while muted). False when the callback took the tween over
    // (killed, moved or restarted it): the caller then stops.
    bool Raise(const std::function<void()>& callback);
    bool Raise(const std::function<void(int)>& callback, int argument);
    bool HasWaypointCallback() const { return m_callbacks && m_callbacks->onWaypoint; }
    bool RaiseWaypoint(int index) { return !m_callbacks || Raise(m_callbacks->onWaypoint, index); }
    double DurationValue() const { return m_duration; }

    // Captures the start values; runs once, when the tween first plays.
    virtual void Startup() {}
    // Shows the tween at `toFraction` of loop `loop`, coming from `fromFraction` of the same
    // loop (fractions of the loop's time, not eased). `fromStart`: a new pass that includes its
    // starting point (the first showing, or a loop that starts again from the beginning).
    virtual void Apply(int loop, double fromFraction, double toFraction, bool fromStart) = 0;
    // The tween was killed (a sequence kills its parts).
    virtual void OnKilled() {}
    // Back to a blank tween before it is recycled; derived classes clear their own state too.
    virtual void Clear();

  private:
    friend class TweenManager;
    friend class Sequence;

    void Advance(float deltaTime);
    void AdvanceSlowly(float scaledDeltaTime);
    // Moves the playhead (delay excluded). False when a callback took the tween over.
    bool MoveTo(double target, bool forward);
    bool MoveZeroDuration(bool forward, uint64_t epoch);
    bool ApplySegment(int loop, double from, double to, bool fromStart, uint64_t epoch);
    bool Finish(uint64_t epoch);
    void SilentRewind();
    void KillNow();
    bool Controllable(const char* operation) const;
    double FullDurationValue() const;

    // What every frame's update reads comes first (one cache line for most tweens).
    bool m_killed = false;
    bool m_playing = true;
    bool m_fresh = true;  // not yet seen by a tween update
    bool m_backwards = false;
    bool m_fastReversed = false;
    LoopType m_loopType = LoopType::Restart;
    Sequence* m_parent = nullptr;
    WeakRef<Object> m_target;
    float m_timeScale = 1;
    float m_delay = 0;
    float m_delayElapsed = 0;
    // The loop the playhead is moving forwards in, so that a frame within it skips the loop
    // arithmetic; -1 when not known (set by MoveTo, dropped when the loops change).
    int m_fastLoop = -1;
    double m_position = 0;
    double m_fastStart = 0;
    double m_fastEnd = 0;
    double m_fastTo = 0;  // the fraction last shown in that loop
    double m_inverseDuration = 0;
    Easing::Function m_easeCurve;  // the curve of m_ease
    Ease m_ease = kDefaultEase;
    Easing::Params m_easeParams;

    TweenManager* m_manager = nullptr;
    uint32_t m_slot = 0;
    uint64_t m_serial = 0;
    double m_duration = 0;
    int m_loops = 1;
    bool m_autoKill = true;
    uint64_t m_epoch = 0;  // changes whenever a control call takes the tween over
    bool m_started = false;
    bool m_applied = false;  // shown at least once since the start or the last rewind
    bool m_complete = false;
    bool m_mute = false;

    // Kept apart and made on first use: most tweens have none, and an update then touches
    // less memory.
    struct Callbacks {
        std::function<void()> onComplete;
        std::function<void()> onStepComplete;
        std::function<void(int)> onWaypoint;
        std::function<void()> onKill;
    };
    Callbacks& EnsureCallbacks();
    bool RaiseStepComplete() { return !m_callbacks || Raise(m_callbacks->onStepComplete); }
    bool RaiseComplete() { return !m_callbacks || Raise(m_callbacks->onComplete); }
    std::unique_ptr<Callbacks> m_callbacks;
};

// In the header: the manager calls it for every running tween every frame. A known loop
// (m_fastLoop) means the delay is over and the playhead moves forwards inside that loop.
inline void Tween::Advance(float deltaTime) {
    const float dt = deltaTime * m_timeScale;
    if (m_fastLoop >= 0 && !m_backwards) {
        const double target = m_position + dt;
        if (target < m_fastEnd && target > m_position) {
            m_position = target;
            double to = (target - m_fastStart) * m_inverseDuration;
            if (m_fastReversed) to = 1 - to;
            const double from = m_fastTo;
            m_fastTo = to;
            Apply(m_fastLoop, from, to, false);
            return;
        }
    }
    AdvanceSlowly(dt);
}

}  // namespace hall::engine
