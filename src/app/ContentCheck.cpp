/*
 * Tests whether a folder holds android/files.txt and, if not, builds a message that says why and,
 * where it can, names a nearby folder that would pass. The checks go from the plainest failure to
 * the most specific one. File system queries take an error code, so a path that cannot be read
 * counts as a failed check.
 */
#include "app/ContentCheck.h"

#include <filesystem>

namespace hall::app {

namespace fs = std::filesystem;

namespace {

bool IsPackage(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "android" / "files.txt", ec);
}

// A folder just below `dir` that is a package, or nothing (the first in name order).
std::optional<fs::path> PackageBelow(const fs::path& dir) {
    std::error_code ec;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec) || !IsPackage(it->path())) continue;
        // Directory iteration has no set order; keeping the smallest path gives the same hint on
        // every run.
        if (!found || it->path() < *found) found = it->path();
    }
    return found;
}

}  // namespace

std::optional<std::string> ContentProblem(const std::string& given) {
    if (given.empty())
        return "no content folder: give --content DIR, a folder 'hallpack package' wrote "
               "(DIR/android/files.txt)";
    fs::path dir(given);
    std::error_code ec;
    if (!fs::exists(dir, ec)) return "the content folder " + given + " does not exist";
    if (!fs::is_directory(dir, ec)) return "the content folder " + given + " is not a folder";
    if (IsPackage(dir)) return std::nullopt;
    std::string problem = "the content folder " + given + " is not a package (no android/files.txt in it)";
    fs::path absolute = fs::absolute(dir, ec).lexically_normal();
    // A trailing slash leaves an empty last part: /a/pkg/android/ becomes /a/pkg/android here, so
    // the parent named below is /a/pkg.
    if (absolute.filename().empty()) absolute = absolute.parent_path();
    if (fs::is_regular_file(dir / "files.txt", ec) && absolute.has_parent_path())
        return problem + "; it looks like a package's android folder: try --content " +
               absolute.parent_path().string();
    if (auto below = PackageBelow(dir)) return problem + "; try --content " + below->string();
    return problem;
}

}  // namespace hall::app
