#pragma once

#include <array>

// Content parameters shared by the shell and its tools (the content packer and the local
// peers): change them here and every side follows.
namespace hall::content {

// Script scramble: each byte at offset i is XORed with the low 8 bits of kXorList[i % 5],
// then two bits are exchanged (positions 1..8 from the most significant bit): the first pair
// at even offsets, the second at odd offsets.
inline constexpr std::array<int, 5> kXorList = {0x5A, 0x13, 0xC7, 0x2E, 0x91};
inline constexpr std::array<int, 4> kExchanges = {1, 6, 3, 8};

// The password of the packaged ".rs" archives (traditional ZIP encryption). The shell reads
// it from the setting kArchivePasswordKey, with this as the default, so a package made with
// another password can be read without a new build.
inline constexpr const char* kArchivePassword = "k372H95QWNB";
inline constexpr const char* kArchivePasswordKey = "ArchivePassword";

}  // namespace hall::content
