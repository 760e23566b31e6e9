/*
 * Wraps the xxHash call, so callers need not include its header.
 */
#include "engine/assets/Checksum.h"

#include <xxhash.h>

namespace hall::engine {

uint64_t Checksum64(const void* data, size_t size) {
    return XXH64(data, size, 0);
}

}  // namespace hall::engine
