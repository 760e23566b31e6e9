#pragma once

#include <cstddef>
#include <cstdint>

namespace hall::engine {

// The 64-bit checksum of bundle tables and payloads: XXH64 with seed 0 (libxxhash), fast
// enough that checking every payload when a bundle opens costs about as much as copying it.
uint64_t Checksum64(const void* data, size_t size);

}  // namespace hall::engine
