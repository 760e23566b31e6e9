/*
 * Turns a source tree into an installed folder and describes its files in text version lists. The
 * path through the code starts with the spec, which names the lists; the build then fills the
 * output folder and hands back path, MD5 and size of each file, and those entries are shared out
 * among the lists and printed one per line. The reader takes such text apart again. The functions
 * keep no state between calls, and the failures they detect surface as ContentError.
 */
#include "hallpack/ContentTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/ScriptScramble.h"
#include "core/Util.h"
#include "hallpack/BundleBuilder.h"

namespace hall::pack {

namespace fs = std::filesystem;

std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // The error code is not looked at here: if the folder cannot be made, opening the file fails
    // too, and the check on the stream below throws.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw ContentError("cannot write " + path.string());
}

ContentSpec ReadSpec(const fs::path& sourceRoot) {
    ContentSpec layout;
    fs::path file = sourceRoot / "package.json";
    if (!fs::exists(file)) {
        // The order matters: "" matches every path, so "mainflist" placed first would leave
        // "loginflist" with nothing.
        layout.lists = {{"loginflist", {"res/login/"}, false}, {"mainflist", {""}, false}};
        return layout;
    }
    // With exceptions switched off, malformed JSON comes back as a discarded value, which is no
    // object and so ends in the same error as a missing "lists".
    nlohmann::json json = nlohmann::json::parse(ReadFileText(file), nullptr, false);
    if (!json.is_object() || !json.contains("lists") || !json["lists"].is_array())
        throw ContentError(file.string() + ": needs a \"lists\" array");
    try {
        for (auto& l : json["lists"]) {
            ListSpec list{l.at("name").get<std::string>(), l.at("prefixes").get<std::vector<std::string>>(),
                          l.value("child", false)};
            if (!list.name.ends_with("flist") || list.name.find('_') != std::string::npos)
                throw ContentError(file.string() +
                                   ": a list name ends in \"flist\" and holds no \"_\": " + list.name);
            layout.lists.push_back(std::move(list));
        }
        if (json.contains("archives")) layout.archives = json["archives"].get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    return layout;
}

std::vector<PackFile> Describe(const fs::path& root) {
    std::vector<PackFile> files;
    std::error_code ec;
    // An error while listing ends the loop through ec, and the check after it throws, so callers
    // get no shortened list.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        PackFile f;
        f.path = fs::relative(it->path(), root).generic_string();
        f.md5 = Util::md5file(it->path().string());
        f.size = it->file_size();
        files.push_back(std::move(f));
    }
    if (ec) throw ContentError("cannot list " + root.string() + ": " + ec.message());
    // Directory iteration has no defined order; sorting makes the same tree give the same list
    // text.
    std::sort(files.begin(), files.end(),
              [](const PackFile& a, const PackFile& b) { return a.path < b.path; });
    return files;
}

std::vector<PackFile> BuildInstalledForm(const fs::path& sourceRoot, const fs::path& out,
                                         const Progress& progress) {
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    int scripts = 0;
    if (fs::is_directory(sourceRoot / "lua")) {
        for (fs::recursive_directory_iterator it(sourceRoot / "lua"), end; it != end; ++it) {
            if (!it->is_regular_file() || it->path().extension() != ".lua") continue;
            fs::path relative = fs::relative(it->path(), sourceRoot);
            WriteFileText(out / relative, ScriptScramble::Scramble(ReadFileText(it->path())));
            ++scripts;
        }
    }
    progress(std::to_string(scripts) + " script(s) scrambled");
    if (fs::is_directory(sourceRoot / "bundles")) {
        try {
            auto built = BuildBundles(sourceRoot / "bundles", out / "res");
            progress(std::to_string(built.size()) + " bundle(s) built");
        } catch (const BuildError& e) {
            throw ContentError(e.what());
        }
    }
    if (fs::is_directory(sourceRoot / "files")) {
        // Copied last and with overwriting, so a file here replaces a scrambled script or built
        // bundle of the same path.
        fs::copy(sourceRoot / "files", out,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) throw ContentError("cannot copy " + (sourceRoot / "files").string() + ": " + ec.message());
    }
    auto files = Describe(out);
    progress(std::to_string(files.size()) + " file(s) in the installed form");
    return files;
}

std::vector<std::pair<ListSpec, std::vector<PackFile>>> AssignLists(const ContentSpec& layout,
                                                                    const std::vector<PackFile>& files) {
    std::vector<std::pair<ListSpec, std::vector<PackFile>>> lists;
    for (const ListSpec& l : layout.lists)
        lists.emplace_back(l, std::vector<PackFile>{});
    for (const PackFile& f : files) {
        bool claimed = false;
        for (auto& [list, members] : lists) {
            // With the default lists, "res/login/a.png" matches "res/login/" and stops there,
            // while "res/b.png" falls through to "". A path shorter than the prefix compares
            // unequal. The outer break keeps a file in one list only.
            for (const std::string& prefix : list.prefixes)
                if (f.path.compare(0, prefix.size(), prefix) == 0) {
                    members.push_back(f);
                    claimed = true;
                    break;
                }
            if (claimed) break;
        }
        if (!claimed) throw ContentError("no version list claims " + f.path);
    }
    return lists;
}

std::string ListText(long long version, const std::string& baseUrl, const std::vector<PackFile>& files) {
    std::string text = "version=" + std::to_string(version) + "\nbaseurl=" + baseUrl + "\n";
    for (const PackFile& f : files)
        text += f.path + "|" + f.md5 + "|" + std::to_string(f.size) + "\n";
    return text;
}

bool ReadList(const std::string& text, long long& version, std::vector<PackFile>& files) {
    std::istringstream in(text);
    std::string line;
    bool hasVersion = false;
    files.clear();
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("version=")) {
            char* end = nullptr;
            // The number starts after the 8 characters of "version=". strtoll stops at the first
            // character it cannot use, so "version=12" ends at the terminator and counts, while
            // "version=12x" does not.
            version = std::strtoll(line.c_str() + 8, &end, 10);
            hasVersion = *end == '\0';
        } else if (auto bar = line.find('|'); bar != std::string::npos) {
            // For "a.lua|abc|12" the bars are at 5 and 9: the path is the first 5 characters, the
            // sum the 3 from position 6, and the size is read from position 10. A line with one
            // bar is skipped.
            auto bar2 = line.find('|', bar + 1);
            if (bar2 == std::string::npos) continue;
            files.push_back({line.substr(0, bar), line.substr(bar + 1, bar2 - bar - 1),
                             std::strtoull(line.c_str() + bar2 + 1, nullptr, 10)});
        }
    }
    return hasVersion;
}

}  // namespace hall::pack
