#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/GameDebug.h"

namespace hall {

// A pool of plain elements: it holds only what was released into it.
class TypedObjectPoolBase {
  public:
    virtual ~TypedObjectPoolBase() = default;
};

template <class T>
class TypedObjectPool : public TypedObjectPoolBase {
  public:
    using Action = std::function<void(T&)>;
    TypedObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    // The last released element, or none when the pool is empty.
    std::optional<T> Get() {
        if (m_Stack.empty()) return std::nullopt;
        T element = std::move(m_Stack.back());
        m_Stack.pop_back();
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    // An element released twice in a row is not kept twice: it would be handed out twice.
    void Release(T element) {
        if (!m_Stack.empty() && m_Stack.back() == element) {
            GameDebug::LogError("Internal error. Trying to destroy object that is already released to pool.",
                                "Normal");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(std::move(element));
    }

    size_t countInactive() const { return m_Stack.size(); }

  private:
    std::vector<T> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

}  // namespace hall
