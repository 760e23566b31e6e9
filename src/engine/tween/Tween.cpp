/*
 * Runs the life of a tween: it waits out the delay, moves the playhead, splits each move into
 * loops, raises callbacks and ends by completing or being killed. MoveTo is the centre; normal
 * advance, completion, rewinding and a parent sequence go through it, and it hands fractions of
 * one loop to the virtual Apply. Callbacks may restart or kill the tween while it is moving. For
 * that reason m_epoch is noted before a move and compared after each call out, and a changed epoch
 * or a set killed flag makes the move stop without touching the newer state.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace hall::engine {

namespace {

// A frame that spans this many loops of a very short tween shows only the last ones.
constexpr int kMaxLoopsPerMove = 1000;

// An exception from user code ends here, so it cannot leave a move half done. It is reported if
// there is a current engine and otherwise dropped.
template <class F>
void InvokeGuarded(F&& call) {
    try {
        call();
    } catch (...) {
        if (Engine* engine = Engine::TryCurrent())
            engine->ReportCallbackError("Tween callback", std::current_exception());
    }
}

}  // namespace

Tween::Tween() : m_easeCurve(Easing::FunctionOf(kDefaultEase)) {}

Tween::~Tween() = default;

TweenHandle Tween::Handle() const {
    return TweenHandle(m_slot, m_serial);
}

Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease, Easing::Params{});
}

Tween& Tween::SetEase(Ease ease, const Easing::Params& params) {
    if (!IsKnownEase(ease)) {
        TweenManager::Log(LogType::Warning, "Unknown ease value " + std::to_string(static_cast<int>(ease)) +
                                                "; the ease is kept");
        return *this;
    }
    m_ease = ease;
    m_easeCurve = Easing::FunctionOf(ease);
    m_easeParams = params;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    m_delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!IsKnownLoopType(type)) {
        TweenManager::Log(LogType::Warning,
                          "Unknown loop type " + std::to_string(static_cast<int>(type)) + "; loops restart");
        type = LoopType::Restart;
    }
    // Any negative count means endless and is stored as -1; 0 becomes one loop.
    m_loops = loops < 0 ? -1 : std::max(1, loops);
    m_loopType = type;
    // The stored loop window depends on the loop count and type, so it is dropped.
    m_fastLoop = -1;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    m_timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    m_autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    m_target = target;
    return *this;
}

// Allocated on first use, so a tween without callbacks carries just a null pointer.
Tween::Callbacks& Tween::EnsureCallbacks() {
    if (!m_callbacks) m_callbacks = std::make_unique<Callbacks>();
    return *m_callbacks;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    EnsureCallbacks().onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    EnsureCallbacks().onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
    EnsureCallbacks().onWaypoint = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    EnsureCallbacks().onKill = std::move(callback);
    return *this;
}

void Tween::SetDurationValue(double seconds) {
    m_duration = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // An inverse of 0 stands for a duration of 0, which avoids dividing by it.
    m_inverseDuration = m_duration > 0 ? 1 / m_duration : 0;
    m_fastLoop = -1;
}

float Tween::FullDuration() const {
    return static_cast<float>(FullDurationValue());
}

double Tween::FullDurationValue() const {
    // Tested before the endless case, so an endless tween of no length is 0 long, not infinite.
    if (m_duration <= 0) return 0;
    if (m_loops < 0) return std::numeric_limits<double>::infinity();
    return m_duration * m_loops;
}

// At position 2.5 with loops of 1 second the result is 2. A completed tween returns its loop count
// directly, so rounding in the division cannot lose the last loop.
int Tween::CompletedLoops() const {
    if (m_duration <= 0) return m_complete ? 1 : 0;
    if (m_complete && m_loops > 0) return m_loops;
    int loops = static_cast<int>(std::floor(m_position / m_duration));
    return m_loops > 0 ? std::min(loops, m_loops) : loops;
}

bool Tween::IsPlaying() const {
    if (m_killed) return false;
    // A part has no say of its own: it plays when its sequence does.
    if (m_parent) return m_parent->IsPlaying();
    return m_playing;
}

// False means that the callback restarted, rewound or killed the tween and the caller must stop. A
// missing or muted callback returns true, so the move goes on.
bool Tween::Raise(const std::function<void()>& callback) {
    if (!callback || m_mute) return true;
    const uint64_t epoch = m_epoch;
    std::function<void()> call = callback;  // the callback may replace itself while it runs
    InvokeGuarded(call);
    return m_epoch == epoch && !m_killed;
}

bool Tween::Raise(const std::function<void(int)>& callback, int argument) {
    if (!callback || m_mute) return true;
    const uint64_t epoch = m_epoch;
    std::function<void(int)> call = callback;
    InvokeGuarded([&] { call(argument); });
    return m_epoch == epoch && !m_killed;
}

void Tween::AdvanceSlowly(float dt) {
    // Going backwards takes no account of the delay.
    if (m_backwards) {
        MoveTo(m_position - dt, false);
        return;
    }
    if (m_delayElapsed < m_delay) {
        m_delayElapsed += dt;
        if (m_delayElapsed < m_delay) return;
        // Time left over from the delay goes into the move: with a delay of 0.5, 0.4 elapsed and a
        // step of 0.25, the tween moves by 0.15.
        dt = m_delayElapsed - m_delay;
        m_delayElapsed = m_delay;
    }
    MoveTo(m_position + dt, true);
}

// Moves the playhead to an absolute time across all loops, delay excluded. Returns false when a
// callback restarted or killed the tween, in which case the caller must leave its state alone.
bool Tween::MoveTo(double target, bool forward) {
    const uint64_t epoch = m_epoch;
    m_fastLoop = -1;
    // Startup waits for the first move, so start values are those at that moment and not at
    // creation. A rewind leaves m_started set, so they are not captured again.
    if (!m_started) {
        m_started = true;
        Startup();
    }
    if (m_duration <= 0) return MoveZeroDuration(forward, epoch);

    const double d = m_duration;
    const double total = FullDurationValue();
    const int lastLoop = m_loops < 0 ? std::numeric_limits<int>::max() : m_loops - 1;
    target = std::clamp(target, 0.0, total);
    const double from = m_position;
    // True on the first move and after a silent rewind. Such a move is applied even if the target
    // equals the position, so that the start values get written.
    const bool fromStart = !m_applied;
    if (!fromStart && target == from) return true;
    m_applied = true;
    // Set before Apply, so callbacks already see the new position.
    m_position = target;
    // A new loop that starts from the beginning is a new pass; a yoyo loop continues.
    const bool loopStartsAgain = m_loopType != LoopType::Yoyo;

    if (fromStart || target > from) {
        auto loopAt = [&](double x) {
            // Held to the last loop, so the very end counts as the end of that loop and not as the
            // start of one more. With three loops of 1 second, a move from 0.5 to 2.25 applies 0.5
            // to 1 in loop 0, all of loop 1, then 0 to 0.25 in loop 2.
            return static_cast<int>(std::min<double>(lastLoop, std::floor(x / d)));
        };
        int a = loopAt(from);
        const int b = loopAt(target);
        if (a == b) {
            if (!ApplySegment(a, from - a * d, target - b * d, fromStart, epoch)) return false;
        } else {
            if (!ApplySegment(a, from - a * d, d, fromStart, epoch)) return false;
            if (!RaiseStepComplete()) return false;
            // Loops jumped over here are not applied and raise no step callback.
            a = std::max(a, b - kMaxLoopsPerMove);
            for (int k = a + 1; k < b; ++k) {
                if (!ApplySegment(k, 0, d, loopStartsAgain, epoch)) return false;
                if (!RaiseStepComplete()) return false;
            }
            if (!ApplySegment(b, 0, target - b * d, loopStartsAgain, epoch)) return false;
        }
        // Finish raises the step callback of the last loop, so it is not raised above.
        if (target >= total) return Finish(epoch);
        // Stores the window of the current loop and the fraction reached in it. For a yoyo of 2
        // second loops at 2.5, the loop is 1, the window 2 to 4 and the fraction 0.25, mirrored to
        // 0.75. It is stored after the callbacks have run, since these can change loops or
        // duration.
        m_fastLoop = b;
        m_fastReversed = m_loopType == LoopType::Yoyo && b % 2 == 1;
        m_fastStart = b * d;
        m_fastEnd = std::min((b + 1) * d, total);
        m_fastTo = (target - m_fastStart) * m_inverseDuration;
        if (m_fastReversed) m_fastTo = 1 - m_fastTo;
        return true;
    }

    auto loopAtBackwards = [&](double x) {
        if (x <= 0) return 0;
        // Going backwards, a border belongs to the loop that ends there: with loops of 1 second,
        // position 2 is the end of loop 1, where the forward rule would give the start of loop 2.
        return static_cast<int>(std::min<double>(lastLoop, std::ceil(x / d) - 1));
    };
    int a = loopAtBackwards(from);
    const int b = loopAtBackwards(target);
    m_complete = false;
    if (a == b) {
        if (!ApplySegment(a, from - a * d, target - a * d, false, epoch)) return false;
    } else {
        if (!ApplySegment(a, from - a * d, 0, false, epoch)) return false;
        a = std::min(a, b + kMaxLoopsPerMove);
        for (int k = a - 1; k > b; --k)
            if (!ApplySegment(k, d, 0, false, epoch)) return false;
        if (!ApplySegment(b, d, target - b * d, false, epoch)) return false;
    }
    if (target <= 0 && !m_parent) m_playing = false;  // rewound to the start
    return true;
}

// With no length there are no fractions to divide out, so forwards applies 0 to 1 and backwards 1
// to 0. A forward move on a completed tween does nothing. The step callback is raised here because
// Finish raises it just for positive durations.
bool Tween::MoveZeroDuration(bool forward, uint64_t epoch) {
    const bool fromStart = !m_applied;
    m_applied = true;
    if (forward) {
        if (m_complete) return true;
        Apply(0, 0, 1, fromStart);
        if (m_epoch != epoch || m_killed) return false;
        if (!RaiseStepComplete()) return false;
        return Finish(epoch);
    }
    if (m_complete || fromStart) Apply(0, m_complete ? 1 : 0, 0, fromStart);
    if (m_epoch != epoch || m_killed) return false;
    m_complete = false;
    if (!m_parent) m_playing = false;
    return true;
}

// Takes times within one loop. Odd yoyo loops are mirrored: with a duration of 2, 0 to 0.5 in loop
// 1 becomes 2 to 1.5, so Apply gets the fractions 1 to 0.75.
bool Tween::ApplySegment(int loop, double from, double to, bool fromStart, uint64_t epoch) {
    const double d = m_duration;
    if (m_loopType == LoopType::Yoyo && loop % 2 == 1) {
        from = d - from;
        to = d - to;
    }
    Apply(loop, from / d, to / d, fromStart);
    return m_epoch == epoch && !m_killed;
}

// The flags are set before the callbacks, so these see a completed tween and may start it again.
// The epoch check keeps such a restarted tween from being killed below. A part is not killed on
// completion, because its sequence may still loop or run backwards.
bool Tween::Finish(uint64_t epoch) {
    m_complete = true;
    if (!m_parent) m_playing = false;
    if (m_duration > 0 && !RaiseStepComplete()) return false;
    if (!RaiseComplete()) return false;
    if (m_epoch != epoch) return false;
    if (m_autoKill && !m_parent) KillNow();
    return !m_killed;
}

// Goes back to the start with callbacks muted, writing the start values if something was applied.
// Clearing m_applied makes the next move count as a fresh pass.
void Tween::SilentRewind() {
    if (m_applied) {
        const bool wasMuted = m_mute;
        m_mute = true;
        MoveTo(0, false);
        m_mute = wasMuted;
    }
    m_position = 0;
    m_applied = false;
    m_complete = false;
}

bool Tween::Controllable(const char* operation) const {
    if (m_killed) return false;
    if (m_parent) {
        TweenManager::Log(LogType::Warning,
                          std::string(operation) + " on a tween inside a sequence: control the sequence");
        return false;
    }
    return true;
}

void Tween::Play() {
    if (!Controllable("Play")) return;
    if (!m_backwards && m_complete) return;
    // Nothing to play back from the start. The test of m_complete is for tweens of no length,
    // whose position stays 0 even when completed.
    if (m_backwards && (!m_applied || m_position <= 0) && !m_complete) return;
    m_playing = true;
}

void Tween::Pause() {
    if (!Controllable("Pause")) return;
    m_playing = false;
}

void Tween::PlayForward() {
    if (!Controllable("PlayForward")) return;
    m_backwards = false;
    Play();
}

void Tween::PlayBackwards() {
    if (!Controllable("PlayBackwards")) return;
    m_backwards = true;
    Play();
}

void Tween::Restart(bool includeDelay) {
    if (!Controllable("Restart")) return;
    // Raised first, so a move that is under way when a callback restarts the tween stops instead
    // of carrying on from the old position.
    ++m_epoch;
    SilentRewind();
    // Without the delay, it is marked as already waited out.
    m_delayElapsed = includeDelay ? 0 : m_delay;
    m_backwards = false;
    m_playing = true;
}

void Tween::Rewind(bool includeDelay) {
    if (!Controllable("Rewind")) return;
    ++m_epoch;
    SilentRewind();
    m_delayElapsed = includeDelay ? 0 : m_delay;
    m_backwards = false;
    m_playing = false;
}

// Skips what is left of the delay and jumps to the end with the usual callbacks. An endless tween
// has no end, so it finishes the loop it is in.
void Tween::Complete() {
    if (!Controllable("Complete") || m_complete) return;
    TweenManager::BusyScope busy(*m_manager);
    m_delayElapsed = m_delay;
    m_backwards = false;
    if (m_loops >= 0 || m_duration <= 0) {
        MoveTo(FullDurationValue(), true);
        return;
    }
    // Endless: the end of the loop it is in.
    const uint64_t epoch = m_epoch;
    if (!m_started) {
        m_started = true;
        Startup();
    }
    m_fastLoop = -1;
    // With loops of 2 seconds and a position of 5, this is loop 2, applied from 1 to 2, and the
    // position becomes 6.
    const int loop = static_cast<int>(std::floor(m_position / m_duration));
    const double from = m_position - loop * m_duration;
    const bool fromStart = !m_applied;
    m_applied = true;
    m_position = (loop + 1) * m_duration;
    if (ApplySegment(loop, from, m_duration, fromStart, epoch)) Finish(epoch);
}

void Tween::Kill(bool complete) {
    if (!Controllable("Kill")) return;
    TweenManager::BusyScope busy(*m_manager);
    if (complete) {
        Complete();
        // Completing may already have killed it, through auto kill or a callback.
        if (m_killed) return;
    }
    KillNow();
}

// Skips the parent check, so a sequence can end its parts with it. The killed flag is set first,
// which turns a Kill from within a callback into a no-op. OnKilled runs before the tween's own
// callback, so a sequence's parts are dead by then. Muting does not hold back onKill.
void Tween::KillNow() {
    if (m_killed) return;
    m_killed = true;
    m_playing = false;
    ++m_epoch;
    OnKilled();
    if (m_callbacks && m_callbacks->onKill) {
        std::function<void()> call = m_callbacks->onKill;
        InvokeGuarded(call);
    }
    m_manager->NoteKilled(*this);
}

void Tween::Clear() {
    m_parent = nullptr;
    m_target.Reset();
    m_duration = 0;
    m_delay = 0;
    m_loops = 1;
    m_loopType = LoopType::Restart;
    m_ease = kDefaultEase;
    m_easeCurve = Easing::FunctionOf(kDefaultEase);
    m_easeParams = {};
    m_timeScale = 1;
    m_autoKill = true;
    m_position = 0;
    m_delayElapsed = 0;
    m_fastLoop = -1;
    m_inverseDuration = 0;
    // Counted up and not reset, so an epoch noted before the clearing does not match afterwards.
    ++m_epoch;
    m_started = false;
    m_applied = false;
    m_playing = true;
    m_backwards = false;
    m_complete = false;
    m_killed = false;
    m_fresh = true;
    m_mute = false;
    m_callbacks.reset();
}

}  // namespace hall::engine
