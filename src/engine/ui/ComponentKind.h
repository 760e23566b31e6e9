#pragma once

#include <typeinfo>
#include <unordered_map>

#include "engine/Component.h"

namespace hall::engine {

// Whether a component's dynamic type is (or derives from) T, remembered per dynamic type: the
// hit test and the event dispatch ask this for every component of every object they pass, and
// a failing dynamic_cast through the UI elements' many bases costs far more than a lookup.
// Main thread only.
template <class T>
bool IsKind(const Component& c) {
    static std::unordered_map<const std::type_info*, bool> known;
    static const std::type_info* lastType = nullptr;  // the same types come in runs
    static bool lastAnswer = false;
    const std::type_info* type = &typeid(c);
    if (type == lastType) return lastAnswer;
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
    lastType = type;
    lastAnswer = it->second;
    return lastAnswer;
}

// The component as T when it is one, else nullptr.
template <class T>
T* AsKind(Component* c) {
    return c && IsKind<T>(*c) ? dynamic_cast<T*>(c) : nullptr;
}
template <class T>
const T* AsKind(const Component* c) {
    return c && IsKind<T>(*c) ? dynamic_cast<const T*>(c) : nullptr;
}

}  // namespace hall::engine
