/*
 * Measures how deep the text nests before the JSON parser sees it, and parses only what stays
 * within the limit. Both failures come back as a discarded value with a reason.
 */
#include "engine/assets/BundleJson.h"

namespace hall::engine {

int BundleJson::Nesting(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Brackets inside a string are only text: {"a":"[["} counts as one level.
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // Enough is known at the first level past the limit: with a limit of 2, "[[[["
                    // returns 3 at the third bracket.
                    if (deepest > stopAbove) return deepest;
                }
                break;
            case ']':
            case '}':
                --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

nlohmann::json BundleJson::Parse(std::string_view text, std::string& error, int maxNesting) {
    if (Nesting(text, maxNesting) > maxNesting) {
        error = "nested deeper than " + std::to_string(maxNesting) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    // With no callback and exceptions turned off, bad text yields a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) error = "not valid JSON";
    return doc;
}

}  // namespace hall::engine
