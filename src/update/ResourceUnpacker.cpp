/*
 * Fills the data directory from the files the package ships. CheckExtractResource decides whether
 * that is needed, and either starts the Unpack coroutine or reports the resources as ready at
 * once. Unpack empties the directory, reads the index, copies each named file, extracts it if it
 * is an archive, and writes files.txt last. The helpers report errors through a string reference
 * that stays empty on success; Unpack passes them to Fail, whose report makes the loading scene
 * offer a retry. Between files and extraction steps it gives up the frame when FrameBudget has no
 * time left.
 */
#include "update/ResourceUnpacker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Const.h"
#include "core/ContentConfig.h"
#include "core/GameDebug.h"
#include "core/Util.h"
#include "engine/AsciiCase.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/web/WebRequest.h"
#include "update/ArchiveExtractor.h"
#include "update/FrameBudget.h"
#include "update/FreeSpace.h"
#include "update/PackageIndex.h"
#include "update/TaskGuard.h"
#include "update/UpdateFiles.h"
#include "update/UpdateFlow.h"

namespace hall {

namespace fs = std::filesystem;
using update::UpdateFlow;

namespace {

bool FetchesContent() {
    // The Android package content is a URL into the installed package that only the engine's
    // web request can read.
    return engine::Engine::Current().application().platform == engine::Application::Platform::Android;
}

// An error of create_directories counts only if the folder is not there afterwards. The check uses
// its own error code, so that ec still holds the cause for the message.
bool MakeFolderOf(const std::string& path, std::string& error) {
    std::error_code ec, probe;
    std::string folder = update::FolderOf(path);
    fs::create_directories(folder, ec);
    if (ec && !fs::is_directory(folder, probe)) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

// Copies from the current positions to the end of the input. With null offsets copy_file_range
// moves both file positions, so the plain loop carries on exactly where it stopped. On failure
// errno is left for the caller to read.
bool CopyBytes(int in, int out) {
    for (;;) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
        break;  // not between these files: plain reads and writes
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        // write may take less than it was given: of 65536 bytes it may take 40000, and the next
        // round writes the other 25536 from offset 40000.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            done += w;
        }
    }
}

}  // namespace

// Writes directly under the final name, so the target is incomplete while this runs; a failed copy
// is deleted again. error must be empty on entry, because a text in it is taken for the message of
// MakeFolderOf.
bool ResourceUnpacker::CopyInPlace(const std::string& from, const std::string& to, std::string& error) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "cannot copy " + from + ": " + std::strerror(errno);
        return false;
    }
    // The folder is made when the file cannot be created without it (once per folder).
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 && errno == ENOENT && MakeFolderOf(to, error))
        out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        if (error.empty()) error = "cannot create " + to + ": " + std::strerror(errno);
        ::close(in);
        return false;
    }
    bool ok = CopyBytes(in, out);
    // Saved at once, since the close calls below may overwrite errno.
    int why = errno;
    // Some file systems report a failed write only at close, so this result counts as part of the
    // copy.
    if (::close(out) != 0 && ok) {
        ok = false;
        why = errno;
    }
    ::close(in);
    if (!ok) {
        error = "cannot copy " + from + " to " + to + ": " + std::strerror(why);
        ::unlink(to.c_str());
    }
    return ok;
}

void ResourceUnpacker::Start() {
    gameObject()->SetName("ResourceUnpacker");
}

std::string ResourceUnpacker::ArchivePassword() {
    return engine::Engine::Current().settings().GetString(content::kArchivePasswordKey,
                                                          content::kArchivePassword);
}

void ResourceUnpacker::CheckExtractResource() {
    UpdateFlow::ClearFailure();
    // Index 0 of 1 makes the loading scene show 0% and hide the retry button, also when no unpack
    // follows.
    unpackResouce(UpdateFlow::GetTerm("UNPACKING"), 1, 0);
    std::string dataPath = Util::DataPath();
    std::error_code ec;
    // All three must be there. files.txt alone would not do, nor would the folders without it, as
    // an unpack that broke off leaves them behind.
    bool needed = !(fs::is_directory(dataPath, ec) && fs::is_directory(dataPath + "lua/", ec) &&
                    fs::exists(dataPath + "files.txt", ec));
    // Data kept under a previous app name is deleted, but only when the two names differ. A failed
    // deletion does not hold up the start.
    if (std::string(Const::PreAppName) != Const::AppName) {
        std::string previous = engine::Engine::Current().application().persistentDataPath + "/" +
                               engine::ToLower(Const::PreAppName) + "/";
        if (fs::exists(previous, ec)) fs::remove_all(previous, ec);
    }
    if (needed) {
        StartCoroutine(update::Guarded(Unpack(), [this](const std::string& error) {
            GameDebug::LogError("the unpack stopped: " + error, "Normal");
            Fail("the unpack stopped: " + error);
        }));
    } else {
        UpdateFlow::OnResourcesReady();
    }
}

// The failure is recorded before the report goes out, so that a handler of the report can already
// find it. The index -1 is what LoadScene::OnUnpack takes for a failure; it then sets curStep to
// 1, and a click on the button leads back to CheckExtractResource.
void ResourceUnpacker::Fail(const std::string& error) {
    UpdateFlow::ReportFailure("unpack", error);
    unpackResouce(UpdateFlow::GetTerm("CHECK_STORAGE"), 0, -1);
}

// text and error refer to variables of the awaiting coroutine, which must stay alive until this
// one ends. The paths are taken by value, so they outlast the wait for the request.
engine::Task ResourceUnpacker::ReadIndex(std::string resPath, std::string dataPath, std::string& text,
                                         std::string& error) {
    if (FetchesContent()) {
        auto request = engine::WebRequest::Get(resPath + "files.txt");
        co_await request->Wait();
        if (!request->succeeded()) {
            error = request->error();
            co_return;
        }
        std::string local = dataPath + "Lastfiles.txt";
        std::error_code ec;
        fs::remove(local, ec);
        // The fetched index is stored and read back, so both branches get their text from
        // Util::GetFileText. The data directory must exist by now; Unpack creates it first.
        if (!update::WriteFileAtomically(local, request->text(), error)) co_return;
        try {
            text = Util::GetFileText(local);
        } catch (const std::exception& e) {
            error = e.what();
        }
        co_return;
    }
    try {
        text = Util::GetFileText(resPath + "files.txt");
    } catch (const std::exception& e) {
        error = e.what();
    }
}

// With inPlace the file is written directly under its final name, otherwise through the atomic
// variants. The results of the write calls are not used: the caller tells a failure by error no
// longer being empty.
engine::Task ResourceUnpacker::CopyPackageFile(std::string from, std::string to, bool inPlace,
                                               std::string& error) {
    if (FetchesContent()) {
        auto request = engine::WebRequest::Get(from);
        co_await request->Wait();
        if (!request->succeeded()) {
            error = from + ": " + request->error();
            co_return;
        }
        std::vector<uint8_t> bytes = request->TakeData();
        // Only a view into bytes, which must live until the write is done.
        std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (inPlace)
            update::WriteFile(to, view, error);
        else
            update::WriteFileAtomically(to, view, error);
        co_return;
    }
    if (inPlace)
        CopyInPlace(from, to, error);
    else
        update::CopyFileAtomically(from, to, error);
}

engine::Task ResourceUnpacker::Unpack() {
    // Begins at the end of the frame: the caller is often a handler of the loading scene (the
    // configuration step's last report), which shows its own text after this call returns
    // and would cover a report made here, a failure's text among them.
    co_await engine::WaitForEndOfFrame{};
    std::string dataPath = Util::DataPath();
    std::string resPath = Util::AppContentPath();
    GameDebug::Log("from:" + resPath + " to:" + dataPath, "Normal");
    if (!FetchesContent() && resPath.starts_with("file://")) resPath = resPath.substr(7);

    std::error_code ec;
    fs::remove_all(dataPath, ec);
    fs::create_directories(dataPath, ec);
    std::error_code isFolder;
    // The test is whether the folder exists now, not whether the calls above set an error. The
    // separate code keeps ec for the message.
    if (!fs::is_directory(dataPath, isFolder)) {
        GameDebug::LogError("cannot create " + dataPath + ": " + ec.message(), "Normal");
        Fail("cannot create " + dataPath + ": " + ec.message());
        co_return;
    }

    std::string text;
    std::string error;
    co_await ReadIndex(resPath, dataPath, text, error);
    if (!error.empty()) {
        GameDebug::LogError("files.txt: " + error, "Normal");
        Fail("files.txt: " + error);
        co_await engine::WaitFrames{1};
        co_return;
    }

    // A disk too small fails here, before the first file is copied; the retry asks again.
    if (!update::FreeSpace::Fits("the unpack", update::FreeSpace::NeededByIndex(text), dataPath)) {
        Fail("not enough free space");
        co_await engine::WaitFrames{1};
        co_return;
    }

    std::vector<update::PackageIndexEntry> entries = update::ReadPackageIndex(text);

    int count = static_cast<int>(entries.size());
    int index = 0;
    bool failed = false;
    for (const auto& [lineNumber, fileName] : entries) {
        std::string where = "files.txt line " + std::to_string(lineNumber);
        unpackResouce(UpdateFlow::GetTerm("UNPACKING"), count, index);
        // Tested before the name is joined to either folder, so a refused name is neither read nor
        // written.
        if (!update::IsContainedPath(fileName)) {
            // The index names the data directory's files; anything else is refused.
            error = where + " names a path outside the data directory: \"" + fileName + "\"";
            GameDebug::LogError(error, "Normal");
            failed = true;
            break;
        }
        // The index may list itself. It is not copied here but still counted below, or index would
        // never reach count.
        if (fileName != "files.txt") {
            // Straight to their names: until the index is written last the folder is not taken
            // for unpacked, and the next start begins it again from an empty folder.
            co_await CopyPackageFile(resPath + fileName, dataPath + fileName, true, error);
            // Each archive is extracted and deleted before the next file is copied, so the packed
            // and unpacked forms of only one archive take up space at a time.
            if (error.empty()) co_await ExtractInSteps(dataPath + fileName, error);
            if (!error.empty()) {
                error = where + ": " + error;
                GameDebug::LogError(error, "Normal");
                failed = true;
                break;
            }
        }
        ++index;
        // Small files share a frame until its time is used up.
        if (!update::FrameBudget::HasTime()) co_await engine::WaitFrames{1};
    }
    if (failed) Fail(error);
    GameDebug::Log(std::to_string(index) + " / " + std::to_string(count), "Normal");

    // Holds only if no entry broke off the loop: a failure at the fourth of 10 entries leaves
    // index at 3, and files.txt is not written. An index without entries gives 0 == 0 and goes on
    // here.
    if (index == count) {
        fs::remove(dataPath + "files.txt", ec);
        // Written last and in one piece: its presence marks a complete unpack.
        co_await CopyPackageFile(resPath + "files.txt", dataPath + "files.txt", false, error);
        if (error.empty()) {
            Complete();
        } else {
            GameDebug::LogError(error, "Normal");
            Fail(error);
        }
    }
    co_await engine::WaitFrames{1};
}

namespace {

// Looks for ".rs" anywhere in the last part of the path: "lua/a.rs" and "a.rs1" match,
// "x.rs/a.txt" does not. Without a '/' rfind gives npos, and npos + 1 is 0, so the whole path is
// searched.
bool IsArchiveName(const std::string& path) {
    return path.substr(path.rfind('/') + 1).find(".rs") != std::string::npos;
}

void RemoveArchive(const std::string& path) {
    std::error_code ec;
    // remove also returns false for a file that is already gone; ec is then clear, and nothing is
    // thrown.
    if (!fs::remove(path, ec) && ec) throw std::runtime_error("cannot delete " + path + ": " + ec.message());
}

}  // namespace

// Does the whole extraction in one call and lets exceptions out, where ExtractInSteps spreads the
// work over frames and turns exceptions into error. In both the archive is deleted only after a
// successful extraction.
void ResourceUnpacker::UnzipArchive(const std::string& inputPath) {
    if (!IsArchiveName(inputPath)) return;
    update::ExtractArchive(inputPath, update::FolderOf(inputPath), ArchivePassword(), archiveLimits);
    RemoveArchive(inputPath);
}

engine::Task ResourceUnpacker::ExtractInSteps(std::string inputPath, std::string& error) {
    if (!IsArchiveName(inputPath)) co_return;
    std::unique_ptr<update::ArchiveExtraction> extraction;
    try {
        extraction = std::make_unique<update::ArchiveExtraction>(inputPath, update::FolderOf(inputPath),
                                                                 ArchivePassword(), archiveLimits, true);
    } catch (const std::exception& e) {
        error = e.what();
        co_return;
    }
    for (;;) {
        bool done = false;
        try {
            // Step gets the budget test itself, so it can stop between pieces of work. The wait
            // for the next frame stands outside the try block, and extraction keeps its progress
            // across it.
            done = extraction->Step(&update::FrameBudget::HasTime);
        } catch (const std::exception& e) {
            error = e.what();
            co_return;
        }
        if (done) break;
        co_await engine::WaitFrames{1};
    }
    // Ends the extraction before its archive is deleted.
    extraction.reset();
    try {
        RemoveArchive(inputPath);
    } catch (const std::exception& e) {
        error = e.what();
    }
}

// The same call CheckExtractResource makes when nothing has to be unpacked, so both ways go on
// alike.
void ResourceUnpacker::Complete() {
    UpdateFlow::OnResourcesReady();
}

}  // namespace hall
