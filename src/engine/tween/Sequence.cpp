/*
 * Plays tweens and callbacks from one timeline by turning each move of the sequence into moves of
 * the parts it touches. Building calls check that the sequence has not started, take the tween
 * over and place it by start time, stretching the duration to fit. Apply then walks the ordered
 * parts, forwards or in reverse, and gives each one its own local time. Since a callback can kill
 * or restart the sequence in the middle of a walk, the walk checks for that after each part.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/TweenManager.h"

namespace hall::engine {

namespace {
// NaN and infinity count as 0, like negative times.
double NonNegative(float seconds) {
    return std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
}
}  // namespace

Sequence::Sequence() {
    SetEase(Ease::Linear);
}

bool Sequence::CanChange(const char* operation) const {
    if (!IsActive()) return false;
    if (HasStarted()) {
        TweenManager::Log(LogType::Warning,
                          std::string(operation) + ": the sequence has started and is locked");
        return false;
    }
    return true;
}

// Checks everything before changing the tween, so a refused one stays as it was. The span is fixed
// here from delay and loops: a delay of 0.5 with two loops of 1 second gives 2.5. An endless tween
// is cut to one loop first, as its span would be infinite.
bool Sequence::TakePart(Tween& tween, const char* operation, double& span) {
    if (!CanChange(operation)) return false;
    const char* refusal = nullptr;
    if (!tween.IsActive()) {
        refusal = "the tween was killed";
    } else if (&tween == this) {
        refusal = "a sequence cannot contain itself";
    } else if (tween.m_parent) {
        refusal = "the tween already belongs to a sequence";
    } else if (tween.HasStarted()) {
        refusal = "the tween has already started";
    }
    if (refusal) {
        TweenManager::Log(LogType::Warning, std::string(operation) + ": " + refusal);
        return false;
    }
    if (tween.m_loops < 0) {
        TweenManager::Log(LogType::Warning,
                          std::string(operation) + ": an endless tween plays one loop here");
        tween.m_loops = 1;
    }
    tween.m_parent = this;
    Manager().NoteAdopted();
    span = tween.m_delay + tween.FullDurationValue();
    return true;
}

// upper_bound places a part after those with the same start, so ties play in the order they were
// added; atFront puts it before them. The walk in Apply relies on this order.
void Sequence::Place(Part part, bool atFront) {
    auto at = atFront ? m_parts.begin()
                      : std::upper_bound(m_parts.begin(), m_parts.end(), part.start,
                                         [](double s, const Part& p) { return s < p.start; });
    const double end = part.start + part.span;
    m_parts.insert(at, std::move(part));
    SetDurationValue(std::max(DurationValue(), end));
}

void Sequence::Shift(double by) {
    for (Part& p : m_parts)
        p.start += by;
    // Moves along too, so a later Join still lines up with the same part.
    m_lastStart += by;
    SetDurationValue(DurationValue() + by);
}

bool Sequence::Append(Tween& tween) {
    double span;
    if (!TakePart(tween, "Append", span)) return false;
    // The end includes trailing pauses: after 2 seconds of parts and an interval of 1, the tween
    // starts at 3.
    m_lastStart = DurationValue();
    Place({m_lastStart, span, &tween, {}}, false);
    return true;
}

bool Sequence::Join(Tween& tween) {
    double span;
    if (!TakePart(tween, "Join", span)) return false;
    Place({m_lastStart, span, &tween, {}}, false);
    return true;
}

bool Sequence::Prepend(Tween& tween) {
    double span;
    if (!TakePart(tween, "Prepend", span)) return false;
    Shift(span);
    m_lastStart = 0;
    Place({0, span, &tween, {}}, true);
    return true;
}

bool Sequence::Insert(float atPosition, Tween& tween) {
    double span;
    if (!TakePart(tween, "Insert", span)) return false;
    m_lastStart = NonNegative(atPosition);
    Place({m_lastStart, span, &tween, {}}, false);
    return true;
}

bool Sequence::AppendInterval(float interval) {
    if (!CanChange("AppendInterval")) return false;
    // A pause is no part, just a longer duration.
    SetDurationValue(DurationValue() + NonNegative(interval));
    return true;
}

bool Sequence::PrependInterval(float interval) {
    if (!CanChange("PrependInterval")) return false;
    Shift(NonNegative(interval));
    return true;
}

bool Sequence::AppendCallback(std::function<void()> callback) {
    if (!CanChange("AppendCallback")) return false;
    // m_lastStart is left alone, so a Join after a callback still pairs with the last tween.
    Place({DurationValue(), 0, nullptr, std::move(callback)}, false);
    return true;
}

bool Sequence::PrependCallback(std::function<void()> callback) {
    if (!CanChange("PrependCallback")) return false;
    Place({0, 0, nullptr, std::move(callback)}, true);
    return true;
}

bool Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (!CanChange("InsertCallback")) return false;
    Place({NonNegative(atPosition), 0, nullptr, std::move(callback)}, false);
    return true;
}

void Sequence::MovePart(const Part& part, double localTime, bool forward) {
    Tween& t = *part.tween;
    if (!t.m_target.IsNull() && !t.m_target.Get()) return;  // its object is gone
    // Local time includes the part's delay: 0.75 with a delay of 0.5 moves the tween to 0.25.
    // Times beyond the span are held at its end.
    double full = std::clamp(localTime, 0.0, part.span) - t.m_delay;
    if (full < 0) {
        // Still in its delay: moving it now would capture its start values too early. One that has
        // started goes back to 0 instead.
        if (!t.m_started) return;
        full = 0;
    }
    const bool wasMuted = t.m_mute;
    // A muted sequence silences its parts for this move; the part's own setting is put back
    // afterwards.
    t.m_mute = wasMuted || Muted();
    t.MoveTo(full, forward);
    t.m_mute = wasMuted;
}

// Goes from last to first, so when two parts drive the same value, the earlier one writes its
// start value last.
void Sequence::RewindParts() {
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        if (it->tween && it->tween->m_applied) it->tween->SilentRewind();
}

void Sequence::Apply(int /*loop*/, double fromFraction, double toFraction, bool fromStart) {
    const double d = DurationValue();
    auto timeAt = [&](double f) { return GetEase() == Ease::Linear ? f * d : EasedFraction(f) * d; };
    const double from = timeAt(fromFraction);
    const double to = timeAt(toFraction);
    const uint64_t epoch = m_epoch;
    auto interrupted = [&] { return m_epoch != epoch || m_killed; };

    if (fromStart) RewindParts();  // a new pass starts from a clean slate
    if (to >= from) {
        for (size_t i = 0; i < m_parts.size(); ++i) {
            const Part& p = m_parts[i];
            // Parts are ordered by start, so the rest lie ahead as well.
            if (p.start > to) break;
            if (p.tween) {
                if (p.start + p.span < from) continue;  // ended before this move
                MovePart(p, to - p.start, true);
            } else if ((from < p.start && p.start <= to) || (fromStart && p.start == from)) {
                Raise(p.callback);
            }
            if (interrupted()) return;
        }
        return;
    }
    // Undoes later parts before earlier ones and raises no sequence callbacks. Parts wholly
    // outside the move are skipped.
    for (size_t i = m_parts.size(); i-- > 0;) {
        const Part& p = m_parts[i];
        if (!p.tween || p.start > from || p.start + p.span < to) continue;
        MovePart(p, to - p.start, false);
        if (interrupted()) return;
    }
}

void Sequence::OnKilled() {
    for (Part& p : m_parts)
        if (p.tween) p.tween->KillNow();
}

void Sequence::Clear() {
    Tween::Clear();
    m_parts.clear();
    m_lastStart = 0;
    // Tween::Clear restores the default ease, so the linear one the constructor chose is set
    // again.
    SetEase(Ease::Linear);
}

}  // namespace hall::engine
