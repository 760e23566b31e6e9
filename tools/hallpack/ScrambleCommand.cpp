/*
 * Walks a source folder and writes each .lua file, scrambled or restored, to the same relative
 * path under an output folder. ScrambleCommand reads a file whole, converts it in memory and hands
 * it to WriteAll, which goes through a temporary name. The first file that cannot be read or
 * written ends the run with 1, and files written before it stay.
 */
#include "hallpack/ScrambleCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/ToolArgs.h"
#include "core/ScriptScramble.h"

namespace hall::pack {

namespace fs = std::filesystem;

const char* kScrambleUsage =
    "usage: hallpack scramble [--restore] SRC_DIR OUT_DIR\n"
    "  writes every .lua file under SRC_DIR to OUT_DIR (same relative paths), scrambled as the\n"
    "  shell's script loader expects; --restore turns scrambled files back into plain ones\n";

namespace {

bool ReadAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // Inserting an empty buffer sets failbit on `s`, not on `in`, so an empty script still reads
    // as success with an empty string.
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

// Written beside the target and renamed over it, so a failed run never leaves a torn file.
bool WriteAll(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    fs::path temp = path;
    temp += ".part";
    {
        // The inner scope closes the stream, which hands over buffered bytes, before the rename
        // gives the file its final name.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

int ScrambleCommand(const std::vector<std::string>& args) {
    bool restore = false;
    std::vector<std::string> paths;
    tools::ToolArgs parser("hallpack scramble");
    parser.Flag("--restore", restore);
    if (auto done = parser.Parse(args, paths, kScrambleUsage)) return *done;
    if (paths.size() != 2) return parser.Fail("needs SRC_DIR and OUT_DIR");
    fs::path src = paths[0], out = paths[1];
    std::error_code ec;
    // The overload with `ec` reports an unreachable path as not a folder instead of throwing, so
    // it ends with 2.
    if (!fs::is_directory(src, ec)) {
        std::cerr << "hallpack scramble: " << src.string() << " is not a folder\n";
        return 2;
    }
    int written = 0;
    // The `ec` forms end the loop on a listing error rather than throw; the check after the loop
    // then returns 1, so a partly walked tree is not reported as done.
    for (fs::recursive_directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".lua") continue;
        fs::path relative = fs::relative(it->path(), src);
        std::string bytes, error;
        if (!ReadAll(it->path(), bytes)) {
            std::cerr << "hallpack scramble: cannot read " << it->path().string() << "\n";
            return 1;
        }
        bytes = restore ? ScriptScramble::Restore(bytes) : ScriptScramble::Scramble(bytes);
        if (!WriteAll(out / relative, bytes, error)) {
            std::cerr << "hallpack scramble: " << error << "\n";
            return 1;
        }
        ++written;
    }
    if (ec) {
        std::cerr << "hallpack scramble: cannot list " << src.string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::cerr << "hallpack scramble: " << written << " script(s) " << (restore ? "restored" : "scrambled")
              << " into " << out.string() << "\n";
    return 0;
}

}  // namespace hall::pack
