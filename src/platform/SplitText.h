#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hall {

// Splits on every occurrence of separator, comparing ASCII letters without regard to case (the
// native layer's multi-part answers and stored account records are matched that way). Empty
// parts are kept; an empty separator yields the whole text as one part.
std::vector<std::string> SplitIgnoringCase(std::string_view text, std::string_view separator);

}  // namespace hall
