#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "update/ArchiveExtractor.h"
#include "update/UpdateSignal.h"

namespace hall {

// The first-run unpack: copies every file of the package index "files.txt" from the package
// content into the data directory, extracts the ".rs" archives among them and writes
// "files.txt" last. A single-instance component (ComponentSingleton); main thread only.
class ResourceUnpacker : public engine::Component {
  public:
    const char* TypeName() const override { return "ResourceUnpacker"; }
    void Start() override;

    void CheckExtractResource();
    // Extracts an archive in place and deletes it (nothing for a name without ".rs");
    // raises std::runtime_error.
    void UnzipArchive(const std::string& inputPath);
    void Complete();

    // The ".rs" archives' password: the setting "ArchivePassword", by default the packaging
    // tool's.
    static std::string ArchivePassword();

    // (name, count, currentIndex); currentIndex -1 reports a failure.
    update::Signal<std::string, int, int> unpackResouce;
    // What the package's archives may ask for (tests lower the limits).
    update::ArchiveLimits archiveLimits;

  private:
    engine::Task Unpack();
    // The package index's text (on Android fetched into "Lastfiles.txt" first).
    engine::Task ReadIndex(std::string resPath, std::string dataPath, std::string& text, std::string& error);
    // Copies (on Android: fetches and writes) one package file to the data directory.
    // `inPlace`: written at its name directly, else under a temporary name renamed into place.
    engine::Task CopyPackageFile(std::string from, std::string to, bool inPlace, std::string& error);
    // Copies a file to `to` directly, making its folder when needed.
    static bool CopyInPlace(const std::string& from, const std::string& to, std::string& error);
    // UnzipArchive in frame-sized steps.
    engine::Task ExtractInSteps(std::string inputPath, std::string& error);
    void Fail(const std::string& error);
};

}  // namespace hall
