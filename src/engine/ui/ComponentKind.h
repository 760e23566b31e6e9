#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/Component.h"

namespace hall::engine {

namespace detail {
// Where T lies inside a component of one dynamic type, or kNotKind: the same for every object
// of that type, so it is found by one dynamic_cast per type and then remembered. The hit test
// and the event dispatch ask this for every component of every object they pass, and a
// dynamic_cast through the UI elements' many bases costs far more than a lookup. A few recent
// types are kept in a small table by address (the walks alternate between a handful), the rest
// in a map. Main thread only.
constexpr ptrdiff_t kNotKind = PTRDIFF_MIN;

template <class T>
struct KindMemo {
    struct Slot {
        const std::type_info* type = nullptr;
        ptrdiff_t offset = kNotKind;
    };
    static inline std::array<Slot, 16> recent;
    static inline std::unordered_map<const std::type_info*, ptrdiff_t> known;

    static Slot& RecentSlot(const std::type_info* type) {
        return recent[(reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ULL) >> 60];
    }
    // Kept out of line so that the lookup in the recent table stays small enough to inline.
    [[gnu::noinline]] static ptrdiff_t Find(const Component& c, const std::type_info* type) {
        auto it = known.find(type);
        if (it == known.end()) {
            const T* as = dynamic_cast<const T*>(&c);
            ptrdiff_t offset =
                as ? reinterpret_cast<const char*>(as) - reinterpret_cast<const char*>(&c) : kNotKind;
            it = known.emplace(type, offset).first;
        }
        RecentSlot(type) = {type, it->second};
        return it->second;
    }
};

template <class T>
inline ptrdiff_t KindOffset(const Component& c) {
    const std::type_info* type = &typeid(c);
    const auto& slot = KindMemo<T>::RecentSlot(type);
    return slot.type == type ? slot.offset : KindMemo<T>::Find(c, type);
}
}  // namespace detail

// Whether a component's dynamic type is (or derives from) T.
template <class T>
bool IsKind(const Component& c) {
    return detail::KindOffset<T>(c) != detail::kNotKind;
}

// The component as T when it is one, else nullptr.
template <class T>
T* AsKind(Component* c) {
    if (!c) return nullptr;
    ptrdiff_t offset = detail::KindOffset<T>(*c);
    return offset == detail::kNotKind ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
template <class T>
const T* AsKind(const Component* c) {
    if (!c) return nullptr;
    ptrdiff_t offset = detail::KindOffset<T>(*c);
    return offset == detail::kNotKind ? nullptr
                                      : reinterpret_cast<const T*>(reinterpret_cast<const char*>(c) + offset);
}

}  // namespace hall::engine
