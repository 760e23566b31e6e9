#pragma once

#include <string>
#include <string_view>

namespace hall::update {

// A relative path from a version list, a package index or an archive that stays inside its
// folder: not empty, not absolute, no ".." part, no drive letter, no backslash (which some
// readers take for a separator) and no NUL byte.
bool IsContainedPath(std::string_view relative);

// Writes `bytes` to `path` under a temporary name beside it and renames it into place when
// complete, so a killed process never leaves a torn file at `path`. Creates the folder.
// False with `error` set on any failure (nothing is left at the temporary name).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
// Writes `bytes` to `path` directly (for temporary files); creates the folder.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error);
// The same as WriteFileAtomically for a copy of the file `from`.
bool CopyFileAtomically(const std::string& from, const std::string& to, std::string& error);
// The temporary name that the two functions above write first.
std::string TemporaryNameOf(const std::string& path);
// Renames `from` over `to`; false with `error` set.
bool RenameInto(const std::string& from, const std::string& to, std::string& error);

bool FileExists(const std::string& path);
// The folder part of a path with its trailing "/" ("" when there is none).
std::string FolderOf(const std::string& path);

}  // namespace hall::update
