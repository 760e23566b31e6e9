#pragma once

#include <array>
#include <cstdint>

namespace hall {

// The frame byte-substitution tables shared by the shell, the content tool and the local game
// server. The values are protocol constants: a client and a server pair only when both hold
// the same permutation.
class NetDefine {
  public:
    using Table = std::array<uint8_t, 256>;

    // A byte value b is sent as netskp_encodeMap[b].
    static const Table netskp_encodeMap;
    // The exact inverse: netskp_decodeMap[netskp_encodeMap[b]] == b.
    static const Table netskp_decodeMap;
};

}  // namespace hall
