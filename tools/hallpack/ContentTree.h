#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hall::pack {

class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file of the installed form, relative to the data directory.
struct PackFile {
    std::string path;
    std::string md5;
    uint64_t size = 0;
};

// Which list a file belongs to: the first list with a matching path prefix ("" matches all).
struct ListSpec {
    std::string name;
    std::vector<std::string> prefixes;
    bool child = false;  // installed on demand: not part of the installation package
};

// "package.json" of a source tree (docs/content-tool.md); without one: "loginflist" for
// "res/login/", "mainflist" for everything else, no archives.
struct ContentSpec {
    std::vector<ListSpec> lists;
    std::vector<std::string> archives;  // folders of the installed form packed into <folder>.rs
};

using Progress = std::function<void(const std::string&)>;

ContentSpec ReadSpec(const std::filesystem::path& sourceRoot);
// Builds the installed form of a source tree into `out` (emptied first): "lua/" scrambled,
// "bundles/" built into "res/", "files/" copied as they are. Returns the files, sorted.
std::vector<PackFile> BuildInstalledForm(const std::filesystem::path& sourceRoot,
                                         const std::filesystem::path& out, const Progress& progress);
std::vector<PackFile> Describe(const std::filesystem::path& root);
// The list of each file, in the layout's order; a file no list claims is an error.
std::vector<std::pair<ListSpec, std::vector<PackFile>>> AssignLists(const ContentSpec& layout,
                                                                    const std::vector<PackFile>& files);

// The version-list text that the sample's FlistManager reads (docs/version-lists.md).
std::string ListText(long long version, const std::string& baseUrl, const std::vector<PackFile>& files);
// Reads a list written by ListText; false when the text is not one.
bool ReadList(const std::string& text, long long& version, std::vector<PackFile>& files);

std::string ReadFileText(const std::filesystem::path& path);
void WriteFileText(const std::filesystem::path& path, const std::string& text);

}  // namespace hall::pack
