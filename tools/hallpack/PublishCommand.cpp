/*
 * Builds one version of a content tree in a dot-named folder of the host root and then renames it
 * into place. PublishCommand first settles what can refuse the run, such as the arguments, the key
 * and the version already announced. It then links or copies the files of each list, flushes the
 * folder, moves it to its final name and switches the announcements last. The `versions` object
 * carries the state through: read from versions.json, changed per list in memory, written at the
 * end. A failed step throws, which leaves the later ones undone.
 */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>

#include "common/ToolArgs.h"
#include "hallpack/ContentTree.h"
#include "hallpack/HostSignatures.h"
#include "hallpack/PackageCommand.h"
#include "hallpack/StaticService.h"

namespace hall::pack {

namespace fs = std::filesystem;

namespace {

const char* kPublishUsage =
    "usage: hallpack publish --version N --base-url URL [--force] [--static-service] [--sign KEY]\n"
    "                        SRC OUT\n"
    "  builds what the content host serves for version N of the source tree SRC into the host\n"
    "  root OUT: OUT/N/ with every version list of SRC (child games' included) and their files,\n"
    "  files unchanged since the previous version linked from it, and OUT/versions.json, what the\n"
    "  update service announces (halldev update --root OUT). URL is the content network's root\n"
    "  as clients reach it (http:// or https://), for example http://127.0.0.1:18080/\n"
    "  N must be above the version OUT/versions.json announces, and OUT/N must not exist yet;\n"
    "  --force publishes a lower or equal version and replaces an existing OUT/N.\n"
    "  OUT/N is complete before versions.json announces it: an interrupted publish leaves the\n"
    "  previous version announced (hallpack verify OUT checks a host root).\n"
    "  --static-service also writes the update service's reply as the document\n"
    "  OUT/service/sync/resversion, so that a plain web server serving OUT answers the shell\n"
    "  (docs/deploy.md); once there, every publish keeps it current.\n"
    "  --sign KEY signs with the private key of hallpack keygen: every version list written,\n"
    "  versions.json and the static service reply get FILE.sig beside them, each in place\n"
    "  before the announcement switches. A publish without --sign removes the signatures of\n"
    "  versions.json and the static reply, which would no longer match.\n"
    "  exit code: 0 published, 1 failed, 2 bad arguments, 3 refused (see --force)\n";

// Kept apart from other failures so that the command can return 3 for a run that --force would
// allow. It derives from runtime_error, so its handler has to stand before the one for
// std::exception, or refusals would end as 1.
class PublishRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Fail(const std::string& what, const fs::path& path) {
    throw ContentError(what + " " + path.string() + ": " + std::strerror(errno));
}

// Renames survive a kill only once the data they point at is on disk.
void SyncPath(const fs::path& path, bool directory) {
    int fd = ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) Fail("cannot open", path);
    int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) Fail("cannot flush", path);
}

void SyncTree(const fs::path& root) {
    // Flushing a file does not flush the folder entry that names it, so folders are flushed too.
    // The iterator does not yield `root` itself, which therefore needs the separate call below.
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() || entry.is_directory()) SyncPath(entry.path(), entry.is_directory());
    SyncPath(root, true);
}

// Writes beside the target, flushes, then renames over it: readers see the old or the new text.
void ReplaceFileText(const fs::path& path, const std::string& text) {
    // The part file lies in the same folder, hence on the same file system, where rename swaps the
    // name in one step. Its data is flushed before the rename, or a power loss could leave the
    // final name on partial text; the last flush makes the rename itself durable.
    fs::path part = path;
    part += ".part";
    WriteFileText(part, text);
    SyncPath(part, false);
    fs::rename(part, path);
    SyncPath(path.parent_path(), true);
}

// The signature first, so that it is in place when the text switches; without a key a
// signature left by a signed publish would no longer match and goes first.
void ReplaceSigned(const fs::path& path, const std::string& text, const std::string& key) {
    fs::path sig = HostSignatures::SignatureOf(path);
    if (key.empty()) {
        // remove returns false when there was no signature, so the folder is flushed just when an
        // entry went. That happens before the text is replaced, so a crash cannot bring the old
        // signature back beside the new text.
        if (fs::remove(sig)) SyncPath(path.parent_path(), true);
    } else {
        ReplaceFileText(sig, HostSignatures::SignatureText(key, text));
    }
    ReplaceFileText(path, text);
}

// Puts the complete folder `ready` at `dest`. An existing `dest` is swapped out in one step, so
// a client never finds the version missing; what was there ends at `ready` for removal.
void MoveIntoPlace(const fs::path& ready, const fs::path& dest) {
    // RENAME_EXCHANGE needs both paths to exist, and a plain rename cannot replace a folder that
    // has entries, hence the two branches. After a swap for version 7, .7.part holds the former 7;
    // a run killed before remove_all leaves it under a name that RemoveLeftovers clears on the
    // next publish.
    if (fs::exists(dest)) {
        if (::renameat2(AT_FDCWD, ready.c_str(), AT_FDCWD, dest.c_str(), RENAME_EXCHANGE) != 0)
            Fail("cannot replace", dest);
        SyncPath(dest.parent_path(), true);
        fs::remove_all(ready);
        return;
    }
    fs::rename(ready, dest);
    SyncPath(dest.parent_path(), true);
}

// Folders of publishes that were interrupted before their rename: never announced.
void RemoveLeftovers(const fs::path& root) {
    // Collected first and removed afterwards, since deleting entries while a directory_iterator
    // walks the folder leaves it unspecified which ones it still reports.
    std::vector<fs::path> leftovers;
    for (auto& entry : fs::directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        // Matches a dot, digits and .part. More than six characters means at least one between the
        // dot and the ending. In .12.part, eight long, the first non-digit after the dot is at
        // index 3, which is 8 - 5, where .part begins; .1a.part has it at 2 and is kept.
        if (entry.is_directory() && name.size() > 6 && name.starts_with(".") && name.ends_with(".part") &&
            name.find_first_not_of("0123456789", 1) == name.size() - 5)
            leftovers.push_back(entry.path());
    }
    for (const fs::path& path : leftovers)
        fs::remove_all(path);
}

bool HasHttpScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://"})
        if (url.size() > std::strlen(scheme) && url.starts_with(scheme)) return true;
    return false;
}

// The highest version versions.json announces for any list; -1 without one.
long long AnnouncedVersion(const nlohmann::json& versions) {
    // With lists at versions 3 and 5 the result is 5, so publishing 4 is refused although one list
    // is behind it. The start value -1 lies below every version the command accepts, so a first
    // publish of 0 goes through.
    long long highest = -1;
    for (auto& [list, entry] : versions.items())
        if (entry.is_object() && entry.contains("ver") && entry["ver"].is_number_integer())
            highest = std::max(highest, entry["ver"].get<long long>());
    return highest;
}

// The newest version folder below `version` that holds the list.
fs::path PreviousFolder(const fs::path& root, long long version, const std::string& list) {
    // Names are compared as numbers, so 10 ranks above 9. With 3, 9 and 10 present and 11 to
    // publish, the answer is 10, or 9 when 10 lacks the list. A listing error ends the search with
    // the best match so far; an empty path means there is nothing to link from.
    long long best = -1;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        char* stop = nullptr;
        std::string name = it->path().filename().string();
        long long v = std::strtoll(name.c_str(), &stop, 10);
        // The whole name has to be a number: for .7.part or versions.json, strtoll stops at the
        // first character. Staying below `version` keeps a forced republish from comparing with
        // the folder it is about to replace.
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
    bool force = false;
    bool staticService = false;
    std::string keyPath;
    std::vector<std::string> paths;
    tools::ToolArgs parser("hallpack publish");
    parser.Whole("--version", version, 0, LONG_MAX, "a whole number")
        .Text("--base-url", baseUrl)
        .Flag("--force", force)
        .Flag("--static-service", staticService)
        .Text("--sign", keyPath);
    if (auto done = parser.Parse(args, paths, kPublishUsage)) return *done;
    if (paths.size() != 2 || version < 0 || baseUrl.empty())
        return parser.Fail("needs --version, --base-url, SRC and OUT");
    if (!HasHttpScheme(baseUrl))
        return parser.Fail("--base-url must start with http:// or https:// (got '" + baseUrl + "')");
    // Paths are joined on by plain concatenation below, so the slash has to be there: version 7 of
    // a list `game` gets the base URL followed by 7/game.txt.
    if (!baseUrl.ends_with("/")) baseUrl += "/";
    auto progress = [](const std::string& line) { std::cerr << "hallpack publish: " << line << "\n"; };
    try {
        fs::path src = paths[0], root = paths[1];
        if (!fs::is_directory(src)) throw ContentError(src.string() + " is not a folder");
        ContentSpec layout = ReadSpec(src);
        // Read before anything is built: a bad key fails the publish with the host untouched.
        std::string key = keyPath.empty() ? std::string() : HostSignatures::ReadPrivateKey(keyPath);
        fs::create_directories(root);
        nlohmann::json versions = nlohmann::json::object();
        if (fs::exists(root / "versions.json")) {
            // With exceptions off, text that does not parse gives a discarded value, which is not
            // an object, so it takes the same branch as a wrong top-level type. When the old
            // announcement is usable its entries are kept, and a list this run does not publish
            // stays at its earlier version.
            versions = nlohmann::json::parse(ReadFileText(root / "versions.json"), nullptr, false);
            if (!versions.is_object()) {
                if (!force)
                    throw PublishRefused((root / "versions.json").string() +
                                         " is not a version announcement (--force replaces it)");
                versions = nlohmann::json::object();
            }
        }
        long long announced = AnnouncedVersion(versions);
        fs::path dest = root / std::to_string(version);
        if (!force && announced >= version)
            throw PublishRefused("the host announces version " + std::to_string(announced) + ", version " +
                                 std::to_string(version) + " is not above it (--force publishes it anyway)");
        if (!force && fs::exists(dest))
            throw PublishRefused(dest.string() +
                                 " exists; a published version is not rebuilt (--force replaces it)");
        fs::path staging = root / ".staging";
        auto files = BuildInstalledForm(src, staging, progress);
        // Built under a name no client asks for, renamed in once complete.
        fs::path building = root / ("." + std::to_string(version) + ".part");
        // Comes before the folder is created, so a broken earlier attempt at the same version
        // cannot leave old files in it.
        RemoveLeftovers(root);
        fs::create_directories(building);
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
                fs::path target = building / f.path;
                fs::create_directories(target.parent_path());
                std::error_code ec;
                auto was = before.find(f.path);
                // An equal MD5 in the old list is not enough, the file must still exist in the old
                // folder. With one member unchanged, one with a new MD5 and one new, the counts
                // become 1 linked and 2 changed. A failed link falls through to the copy and adds
                // to neither count.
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
            std::string listText = ListText(version, listUrl, members);
            WriteFileText(building / (list.name + ".txt"), listText);
            if (!key.empty())
                WriteFileText(HostSignatures::SignatureOf(building / (list.name + ".txt")),
                              HostSignatures::SignatureText(key, listText));
            // Changes the announcement in memory alone; clients see nothing of it until
            // ReplaceSigned writes it, after the folder is in place.
            versions[list.name] = {{"ver", version}, {"url", listUrl + list.name + ".txt"}};
            progress(list.name + ": version " + std::to_string(version) + ", " +
                     std::to_string(members.size()) + " file(s), " + std::to_string(changed) + " changed" +
                     (previous.empty() ? "" : " since version " + std::to_string(previousVersion)) + ", " +
                     std::to_string(linked) + " linked");
        }
        SyncTree(building);
        MoveIntoPlace(building, dest);
        // The static reply announces too, so it switches only once the version is in place;
        // versions.json, which the next publish reads, goes last.
        fs::path document = root / StaticService::kPath;
        if (staticService || fs::exists(document)) {
            fs::create_directories(document.parent_path());
            ReplaceSigned(document, StaticService::Reply(versions), key);
        }
        ReplaceSigned(root / "versions.json", versions.dump(2) + "\n", key);
        fs::remove_all(staging);
        progress("versions.json announces version " + std::to_string(version) + "; host root " +
                 root.string() + (fs::exists(document) ? ", static service reply " + document.string() : ""));
    } catch (const PublishRefused& e) {
        std::cerr << "hallpack publish: refused: " << e.what() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "hallpack publish: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hall::pack
