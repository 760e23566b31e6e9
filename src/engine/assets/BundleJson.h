#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace hall::engine {

// The JSON of bundle data (templates, scenes, materials, shaders, manifests) has a fixed
// nesting limit: what reads it afterwards (copies, checks, serialising) recurses once per
// level, and data nested without end would overflow the stack of every start that loads it.
struct BundleJson {
    // Far above what content needs: the sample's deepest template nests 9 levels.
    static constexpr int kMaxNesting = 256;

    // The document, or a discarded value with `error` set for text that is not JSON or nests
    // arrays and objects deeper than `maxNesting` (checked before anything is built).
    static nlohmann::json Parse(std::string_view text, std::string& error, int maxNesting = kMaxNesting);
    // The deepest nesting of arrays and objects in `text`, counted without recursion and
    // without building anything; exact for valid JSON. Stops counting past `stopAbove`.
    static int Nesting(std::string_view text, int stopAbove);
};

}  // namespace hall::engine
