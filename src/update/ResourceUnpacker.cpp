#include "update/ResourceUnpacker.h"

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

}  // namespace

void ResourceUnpacker::Start() {
    gameObject()->SetName("ResourceUnpacker");
}

std::string ResourceUnpacker::ArchivePassword() {
    return engine::Engine::Current().settings().GetString(content::kArchivePasswordKey,
                                                          content::kArchivePassword);
}

void ResourceUnpacker::CheckExtractResource() {
    unpackResouce(UpdateFlow::GetTerm("UNPACKING"), 1, 0);
    std::string dataPath = Util::DataPath();
    std::error_code ec;
    bool needed = !(fs::is_directory(dataPath, ec) && fs::is_directory(dataPath + "lua/", ec) &&
                    fs::exists(dataPath + "files.txt", ec));
    if (std::string(Const::PreAppName) != Const::AppName) {
        std::string previous = engine::Engine::Current().application().persistentDataPath + "/" +
                               engine::ToLower(Const::PreAppName) + "/";
        if (fs::exists(previous, ec)) fs::remove_all(previous, ec);
    }
    if (needed) {
        StartCoroutine(update::Guarded(Unpack(), [this](const std::string& error) {
            GameDebug::LogError("the unpack stopped: " + error, "Normal");
            Fail();
        }));
    } else {
        UpdateFlow::OnResourcesReady();
    }
}

void ResourceUnpacker::Fail() {
    unpackResouce(UpdateFlow::GetTerm("CHECK_STORAGE"), 0, -1);
}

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

engine::Task ResourceUnpacker::CopyPackageFile(std::string from, std::string to, std::string& error) {
    if (FetchesContent()) {
        auto request = engine::WebRequest::Get(from);
        co_await request->Wait();
        if (!request->succeeded()) {
            error = from + ": " + request->error();
            co_return;
        }
        std::vector<uint8_t> bytes = request->TakeData();
        update::WriteFileAtomically(
            to, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        co_return;
    }
    update::CopyFileAtomically(from, to, error);
}

engine::Task ResourceUnpacker::Unpack() {
    // Begins in the next frame: the caller is often a handler of the loading scene (the
    // configuration step's last report), which shows its own text after this call returns
    // and would cover a report made here, a failure's text among them.
    co_await engine::WaitFrames{1};
    std::string dataPath = Util::DataPath();
    std::string resPath = Util::AppContentPath();
    GameDebug::Log("from:" + resPath + " to:" + dataPath, "Normal");
    if (!FetchesContent() && resPath.starts_with("file://")) resPath = resPath.substr(7);

    std::error_code ec;
    fs::remove_all(dataPath, ec);
    fs::create_directories(dataPath, ec);
    std::error_code isFolder;
    if (!fs::is_directory(dataPath, isFolder)) {
        GameDebug::LogError("cannot create " + dataPath + ": " + ec.message(), "Normal");
        Fail();
        co_return;
    }

    std::string text;
    std::string error;
    co_await ReadIndex(resPath, dataPath, text, error);
    if (!error.empty()) {
        GameDebug::LogError("files.txt: " + error, "Normal");
        Fail();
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
        if (!update::IsContainedPath(fileName)) {
            // The index names the data directory's files; anything else is refused.
            GameDebug::LogError(where + " names a path outside the data directory: \"" + fileName + "\"",
                                "Normal");
            failed = true;
            break;
        }
        if (fileName != "files.txt") {
            co_await CopyPackageFile(resPath + fileName, dataPath + fileName, error);
            if (error.empty()) co_await ExtractInSteps(dataPath + fileName, error);
            if (!error.empty()) {
                GameDebug::LogError(where + ": " + error, "Normal");
                failed = true;
                break;
            }
        }
        ++index;
        if (!update::FrameBudget::HasTime()) co_await engine::WaitFrames{1};
    }
    if (failed) Fail();
    GameDebug::LogError(std::to_string(index) + " / " + std::to_string(count), "Normal");

    if (index == count) {
        fs::remove(dataPath + "files.txt", ec);
        // Written last and in one piece: its presence marks a complete unpack.
        co_await CopyPackageFile(resPath + "files.txt", dataPath + "files.txt", error);
        if (error.empty()) {
            Complete();
        } else {
            GameDebug::LogError(error, "Normal");
            Fail();
        }
    }
    co_await engine::WaitFrames{1};
}

namespace {

bool IsArchiveName(const std::string& path) {
    return path.substr(path.rfind('/') + 1).find(".rs") != std::string::npos;
}

void RemoveArchive(const std::string& path) {
    std::error_code ec;
    if (!fs::remove(path, ec) && ec) throw std::runtime_error("cannot delete " + path + ": " + ec.message());
}

}  // namespace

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
                                                                 ArchivePassword(), archiveLimits);
    } catch (const std::exception& e) {
        error = e.what();
        co_return;
    }
    for (;;) {
        bool done = false;
        try {
            done = extraction->Step(&update::FrameBudget::HasTime);
        } catch (const std::exception& e) {
            error = e.what();
            co_return;
        }
        if (done) break;
        co_await engine::WaitFrames{1};
    }
    extraction.reset();
    try {
        RemoveArchive(inputPath);
    } catch (const std::exception& e) {
        error = e.what();
    }
}

void ResourceUnpacker::Complete() {
    UpdateFlow::OnResourcesReady();
}

}  // namespace hall
