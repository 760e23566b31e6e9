#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "hallpack/ContentTree.h"
#include "hallpack/PackageCommand.h"

namespace hall::pack {

namespace fs = std::filesystem;

namespace {

const char* kPublishUsage =
    "usage: hallpack publish --version N --base-url URL SRC OUT\n"
    "  builds what the content host serves for version N of the source tree SRC into the host\n"
    "  root OUT: OUT/N/ with every version list of SRC (child games' included) and their files,\n"
    "  files unchanged since the previous version linked from it, and OUT/versions.json, what the\n"
    "  update service announces (halldev update --root OUT). URL is the content network's root\n"
    "  as clients reach it, for example http://127.0.0.1:18080/\n";

// The newest version folder below `version` that holds the list.
fs::path PreviousFolder(const fs::path& root, long long version, const std::string& list) {
    long long best = -1;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        char* stop = nullptr;
        std::string name = it->path().filename().string();
        long long v = std::strtoll(name.c_str(), &stop, 10);
        if (!name.empty() && *stop == '\0' && v < version && v > best &&
            fs::exists(it->path() / (list + ".txt")))
            best = v;
    }
    return best < 0 ? fs::path() : root / std::to_string(best);
}

}  // namespace

int PublishCommand(const std::vector<std::string>& args) {
    long long version = -1;
    std::string baseUrl;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::cout << kPublishUsage;
            return 0;
        }
        if (a == "--version" || a == "--base-url") {
            if (i + 1 >= args.size()) {
                std::cerr << "hallpack publish: " << a << " needs a value\n" << kPublishUsage;
                return 2;
            }
            const std::string& v = args[++i];
            if (a == "--base-url") {
                baseUrl = v;
                continue;
            }
            char* end = nullptr;
            version = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || version < 0) {
                std::cerr << "hallpack publish: --version needs a whole number (got '" << v << "')\n";
                return 2;
            }
        } else if (a.starts_with("-")) {
            std::cerr << "hallpack publish: unknown option '" << a << "'\n" << kPublishUsage;
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    if (paths.size() != 2 || version < 0 || baseUrl.empty()) {
        std::cerr << "hallpack publish: needs --version, --base-url, SRC and OUT\n" << kPublishUsage;
        return 2;
    }
    if (!baseUrl.ends_with("/")) baseUrl += "/";
    auto progress = [](const std::string& line) { std::cerr << "hallpack publish: " << line << "\n"; };
    try {
        fs::path src = paths[0], root = paths[1];
        if (!fs::is_directory(src)) throw ContentError(src.string() + " is not a folder");
        ContentSpec layout = ReadSpec(src);
        fs::create_directories(root);
        fs::path staging = root / ".staging";
        auto files = BuildInstalledForm(src, staging, progress);
        fs::path dest = root / std::to_string(version);
        fs::remove_all(dest);
        fs::create_directories(dest);
        std::string versionsText =
            fs::exists(root / "versions.json") ? ReadFileText(root / "versions.json") : "{}";
        nlohmann::json versions = nlohmann::json::parse(versionsText, nullptr, false);
        if (!versions.is_object()) versions = nlohmann::json::object();
        for (auto& [list, members] : AssignLists(layout, files)) {
            fs::path previous = PreviousFolder(root, version, list.name);
            std::map<std::string, std::string> before;
            long long previousVersion = 0;
            std::vector<PackFile> old;
            if (!previous.empty() &&
                ReadList(ReadFileText(previous / (list.name + ".txt")), previousVersion, old))
                for (const PackFile& f : old)
                    before[f.path] = f.md5;
            int changed = 0, linked = 0;
            for (const PackFile& f : members) {
                fs::path target = dest / f.path;
                fs::create_directories(target.parent_path());
                std::error_code ec;
                auto was = before.find(f.path);
                if (was != before.end() && was->second == f.md5 && fs::exists(previous / f.path)) {
                    // Unchanged: every version folder stays complete for clients further behind.
                    fs::create_hard_link(previous / f.path, target, ec);
                    if (!ec) {
                        ++linked;
                        continue;
                    }
                } else {
                    ++changed;
                }
                fs::copy_file(staging / f.path, target, fs::copy_options::overwrite_existing);
            }
            std::string listUrl = baseUrl + std::to_string(version) + "/";
            WriteFileText(dest / (list.name + ".txt"), ListText(version, listUrl, members));
            versions[list.name] = {{"ver", version}, {"url", listUrl + list.name + ".txt"}};
            progress(list.name + ": version " + std::to_string(version) + ", " +
                     std::to_string(members.size()) + " file(s), " + std::to_string(changed) + " changed" +
                     (previous.empty() ? "" : " since version " + std::to_string(previousVersion)) + ", " +
                     std::to_string(linked) + " linked");
        }
        WriteFileText(root / "versions.json.part", versions.dump(2) + "\n");
        fs::rename(root / "versions.json.part", root / "versions.json");
        fs::remove_all(staging);
        progress("versions.json announces version " + std::to_string(version) + "; host root " +
                 root.string());
    } catch (const std::exception& e) {
        std::cerr << "hallpack publish: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hall::pack
