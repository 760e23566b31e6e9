#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hall::update {

// One named file of the package index "files.txt": the part of its line before the first '|'.
struct PackageIndexEntry {
    int lineNumber = 0;  // from 1, for the errors
    std::string fileName;
};

// The entries of the package index's text, in order. Lines end in "\n" or "\r\n"; empty lines
// (a trailing newline, an editor's blank line) name nothing. The names are not checked here.
std::vector<PackageIndexEntry> ReadPackageIndex(std::string_view text);

}  // namespace hall::update
