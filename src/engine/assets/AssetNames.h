#pragma once

#include <string>
#include <string_view>

#include "engine/AsciiCase.h"

namespace hall::engine {

// Asset and bundle names are relative paths with "/" separators. A name that could leave its
// folder once joined to a path or URL (a ".." part, an absolute path, a drive, a backslash,
// a NUL) is refused wherever names enter: the packer, the bundle reader, the resource manager.
bool IsSafeAssetName(std::string_view name);

// The part after the last "/" and before the first "." ("ui/Chip.tpl.json" -> "Chip").
std::string AssetStem(std::string_view name);
// The same, as a view into `name`.
std::string_view AssetStemView(std::string_view name);

}  // namespace hall::engine
