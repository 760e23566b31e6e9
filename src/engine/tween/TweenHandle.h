#pragma once

#include <cstdint>

namespace hall::engine {

class Tween;

// A weak reference to a tween. It resolves to nothing once the tween was killed, discarded or
// recycled for another tween, and never to a tween of another engine: every tween the process
// makes gets a serial number of its own.
class TweenHandle {
  public:
    TweenHandle() = default;

    // The live tween, or nullptr.
    Tween* Get() const;
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(Get());
    }
    bool IsNull() const { return m_serial == 0; }
    explicit operator bool() const { return Get() != nullptr; }
    uint64_t Serial() const { return m_serial; }
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

  private:
    friend class TweenManager;
    friend class Tween;
    TweenHandle(uint32_t slot, uint64_t serial) : m_slot(slot), m_serial(serial) {}
    uint32_t m_slot = 0;
    uint64_t m_serial = 0;
};

}  // namespace hall::engine
