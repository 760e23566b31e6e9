/*
 * Builds a ZIP archive in memory through libzip and writes it out in zip_close(), the last step.
 * Any earlier failure goes through `fail`, which discards the archive and throws; by then the old
 * file at the path has already been removed.
 */
#include "hallpack/ArchiveWriter.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace hall::pack {

void WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries,
                  const std::string& password) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw ArchiveWriteError("cannot create the archive " + path);
    // Takes the message before zip_discard(), which frees the archive that holds it. It does not
    // return, so the code after a call can rely on success.
    auto fail = [&](const std::string& what) {
        std::string why = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        throw ArchiveWriteError(path + ": " + why);
    };
    for (const ArchiveEntry& entry : entries) {
        // A trailing slash makes a folder entry, which has no content and is not encrypted.
        bool directory = !entry.name.empty() && entry.name.back() == '/';
        zip_int64_t index;
        if (directory) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip keeps the buffer until the archive is written: hand it a copy it frees.
            void* copy = std::malloc(entry.bytes.size() ? entry.bytes.size() : 1);
            // At least one byte was asked for, because malloc(0) may return null and would look
            // like a failure here.
            if (!copy) fail(entry.name);
            std::memcpy(copy, entry.bytes.data(), entry.bytes.size());
            zip_source_t* source = zip_source_buffer(archive, copy, entry.bytes.size(), 1);
            if (!source) {
                std::free(copy);
                fail(entry.name);
            }
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // The archive owns the source only once the add succeeds; until then it must be freed
            // here, and its buffer goes with it.
            if (index < 0) {
                zip_source_free(source);
                fail(entry.name);
            }
            if (zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE,
                                        password.c_str()) != 0)
                fail(entry.name);
        }
        if (index < 0) fail(entry.name);
        // Unix archives keep the file mode in the upper 16 bits of the external attributes, hence
        // the shift.
        if (entry.symbolicLink &&
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) != 0)
            fail(entry.name);
    }
    // A failed close leaves the archive open, so `fail` may still read its error and discard it.
    if (zip_close(archive) != 0) fail("writing");
}

}  // namespace hall::pack
