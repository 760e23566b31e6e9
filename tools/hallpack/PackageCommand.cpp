/*
 * Builds the content folder of an installation package from a source tree. The installed form is
 * built first, then its files are shared among the version lists, files of child lists are
 * deleted, the remaining lists are written, the named folders are packed into archives, and an
 * index of the result is written last. Each step works on the folder as the one before left it, so
 * their order decides what the lists, archives and index contain.
 */
#include "hallpack/PackageCommand.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "common/ToolArgs.h"
#include "core/ContentConfig.h"
#include "hallpack/ArchiveWriter.h"
#include "hallpack/ContentTree.h"

namespace hall::pack {

namespace fs = std::filesystem;

namespace {

const char* kPackageUsage =
    "usage: hallpack package [--version N] [--base-url URL] [--password P] SRC OUT\n"
    "  builds an installation package's content folder OUT/android/ from the source tree SRC\n"
    "  (lua/, bundles/, files/ and package.json, docs/content-tool.md): scrambled scripts, the\n"
    "  archives package.json names packed into password .rs archives, bundles with their .dep\n"
    "  manifests, the version lists of every list that is not a child game's (version N,\n"
    "  default 1; files at URL + N + \"/\", default http://127.0.0.1:18080/) and files.txt\n";

// Packs the folder `folder` (relative to root) into <folder>.rs beside it, entry names
// relative to the folder's parent, and removes the loose files.
size_t PackArchive(const fs::path& root, const std::string& folder, const std::string& password) {
    fs::path dir = root / folder;
    if (!fs::is_directory(dir)) throw ContentError("the archive folder " + folder + " is not in the package");
    fs::path parent = dir.parent_path();
    std::vector<ArchiveEntry> entries;
    for (fs::recursive_directory_iterator it(dir), end; it != end; ++it) {
        // For the folder "res/ui" the parent is root/res, so root/res/ui/a.png is stored as
        // "ui/a.png" and the archive becomes root/res/ui.rs. Subfolders get entries of their own,
        // ending in "/", and count in the returned number.
        std::string name = fs::relative(it->path(), parent).generic_string();
        if (it->is_directory())
            entries.push_back({name + "/", {}, false});
        else if (it->is_regular_file())
            entries.push_back({name, ReadFileText(it->path()), false});
    }
    fs::path archive = parent / (dir.filename().string() + ".rs");
    WriteArchive(archive.string(), entries, password);
    // Comes after the archive is written, so an exception from WriteArchive leaves the loose files
    // in place.
    fs::remove_all(dir);
    return entries.size();
}

}  // namespace

int PackageCommand(const std::vector<std::string>& args) {
    long long version = 1;
    std::string baseUrl = "http://127.0.0.1:18080/";
    std::string password = content::kArchivePassword;
    std::vector<std::string> paths;
    tools::ToolArgs parser("hallpack package");
    parser.Whole("--version", version, 0, LONG_MAX, "a whole number")
        .Text("--base-url", baseUrl)
        .Text("--password", password);
    if (auto done = parser.Parse(args, paths, kPackageUsage)) return *done;
    if (paths.size() != 2) return parser.Fail("needs SRC and OUT");
    if (!baseUrl.ends_with("/")) baseUrl += "/";
    auto progress = [](const std::string& line) { std::cerr << "hallpack package: " << line << "\n"; };
    try {
        fs::path src = paths[0];
        if (!fs::is_directory(src)) throw ContentError(src.string() + " is not a folder");
        ContentSpec layout = ReadSpec(src);
        fs::path out = fs::path(paths[1]) / "android";
        auto files = BuildInstalledForm(src, out, progress);
        for (auto& [list, members] : AssignLists(layout, files)) {
            // The removal has to come before the packing below, or child files inside an archive
            // folder would end up in the archive.
            if (list.child) {
                // Child games are installed on demand, never shipped in the package.
                for (const PackFile& f : members)
                    fs::remove(out / f.path);
                progress(list.name + ": child game, " + std::to_string(members.size()) + " file(s) left out");
                continue;
            }
            // The sizes and sums written here describe the loose files, as they were taken before
            // any folder is packed.
            WriteFileText(out / (list.name + ".txt"),
                          ListText(version, baseUrl + std::to_string(version) + "/", members));
            progress(list.name + ": version " + std::to_string(version) + ", " +
                     std::to_string(members.size()) + " file(s)");
        }
        // An inner folder has to be named before its outer one: packing "a" deletes it, and "a/b"
        // would then no longer be found.
        for (const std::string& folder : layout.archives)
            progress(folder + ".rs: " + std::to_string(PackArchive(out, folder, password)) + " entr(ies)");
        std::string index;
        // The folder is listed again because packing replaced loose files by archives and the
        // version lists were added; files.txt is written only afterwards.
        auto packaged = Describe(out);
        for (const PackFile& f : packaged)
            index += f.path + "|" + f.md5 + "|" + std::to_string(f.size) + "\n";
        WriteFileText(out / "files.txt", index);
        progress("files.txt: " + std::to_string(packaged.size()) + " file(s); package content in " +
                 out.string());
    } catch (const std::exception& e) {
        std::cerr << "hallpack package: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hall::pack
