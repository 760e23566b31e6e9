#pragma once

#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace hall::engine {

// A tween made of other tweens, pauses and callbacks placed on one timeline. Parts are added
// before the sequence first plays; from then on it is locked. A part belongs to the sequence:
// it is played, rewound and killed with it and cannot be controlled on its own. Its start
// values are captured when the sequence first reaches it. Callbacks fire when the playhead
// passes them going forwards (once per pass; again on each loop and replay). An endless part
// plays one loop in a sequence.
class Sequence : public Tween {
  public:
    // Each returns false (logged) when nothing was added: the sequence has started or was
    // killed, or the tween is killed, has started, belongs to a sequence or is this sequence.
    bool Append(Tween& tween);
    // Starts together with the part appended or inserted last.
    bool Join(Tween& tween);
    // In front: everything already there moves back by the tween's length.
    bool Prepend(Tween& tween);
    bool Insert(float atPosition, Tween& tween);
    bool AppendInterval(float interval);
    bool PrependInterval(float interval);
    bool AppendCallback(std::function<void()> callback);
    bool PrependCallback(std::function<void()> callback);
    bool InsertCallback(float atPosition, std::function<void()> callback);

    size_t PartCount() const { return m_parts.size(); }

  protected:
    Sequence();

    void Apply(int loop, double fromFraction, double toFraction, bool fromStart) override;
    void OnKilled() override;
    void Clear() override;

  private:
    friend class TweenManager;

    struct Part {
        double start = 0;
        double span = 0;
        Tween* tween = nullptr;  // owned by the manager, killed with the sequence
        std::function<void()> callback;
    };

    bool CanChange(const char* operation) const;
    bool TakePart(Tween& tween, const char* operation, double& span);
    void Place(Part part, bool atFront);
    void Shift(double by);
    void MovePart(const Part& part, double localTime, bool forward);
    void RewindParts();

    std::vector<Part> m_parts;  // ordered by start time
    double m_lastStart = 0;     // where the last appended or inserted part starts
};

}  // namespace hall::engine
