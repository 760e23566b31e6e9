/*
 * Numbers types from one process-wide atomic counter, starting at 1.
 */
#include "lua/TypeKey.h"

#include <atomic>

namespace hall::lua::detail {

int NextTypeKey() {
    static std::atomic<int> next{1};
    return next++;
}

}  // namespace hall::lua::detail
