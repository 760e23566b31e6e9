#pragma once

#include <string>

#include "engine/assets/ComponentFactory.h"

namespace hall::engine {

// A template field read and written through a component's accessors rather than a member,
// for values the component checks when they are set.
template <class T, class M, class G, class S>
ComponentField PropertyField(std::string name, G get, S set) {
    return ComponentField{std::move(name),
                          [](const nlohmann::json& value) { return FieldCodec<M>::Check(value); },
                          [set](Component& c, const nlohmann::json& value, const TemplateRefs& refs) {
                              set(static_cast<T&>(c), FieldCodec<M>::Read(value, refs));
                          },
                          [get](const Component& c, CaptureRefs& refs) {
                              return FieldCodec<M>::Write(get(static_cast<const T&>(c)), refs);
                          }};
}

}  // namespace hall::engine
