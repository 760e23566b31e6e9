#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hallpack/BundleBuilder.h"
#include "support/TempDir.h"

namespace hall::testing {

// A temporary folder with a bundle source tree ("src/") and the bundles hallpack's builder
// makes from it ("res/"), removed at the end of the test.
class BundleWorkspace {
  public:
    BundleWorkspace() {
        std::filesystem::create_directories(root / "src");
        std::filesystem::create_directories(root / "res");
    }
    BundleWorkspace(const BundleWorkspace&) = delete;
    BundleWorkspace& operator=(const BundleWorkspace&) = delete;

    std::filesystem::path Source(const std::string& relative) const { return root / "src" / relative; }
    std::filesystem::path Output(const std::string& relative) const { return root / "res" / relative; }
    std::string BaseUrl() const { return "file://" + (root / "res").string() + "/"; }

    void Write(const std::string& relative, const std::string& text) const {
        WriteBytes(Source(relative), text);
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<pack::BuiltBundle> Build() const { return pack::BuildBundles(root / "src", root / "res"); }

    TempDir temp{"hall-bundles"};
    std::filesystem::path root = temp.path();
};

// A one-template description: `objects` is the JSON array of the template's objects.
inline std::string TemplateJson(const std::string& objects) {
    return "{\"objects\": " + objects + "}";
}

}  // namespace hall::testing
