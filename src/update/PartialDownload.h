#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hall::update {

// The kept beginning of a large listed file whose download broke off: the bytes under the
// file's temporary name (`<path>.hsnew`), and beside them `<path>.hsnew.resume` with the URL,
// size and MD5 the list gave. A later attempt asks only for the rest when the list still gives
// that size and MD5; the whole file is checked against the MD5 before it is renamed into place.
class PartialDownload {
  public:
    // Smaller files are fetched whole again: a second request costs more than their bytes.
    static constexpr double kMinBytes = 1024.0 * 1024.0;

    PartialDownload(std::string filePath, std::string url, std::string md5, double size);

    bool Resumable() const { return m_size > kMinBytes; }
    // The bytes kept for this very file, to ask from; 0 when there are none. A kept copy of
    // another size or MD5 (the list changed), or of no use, is removed.
    uint64_t KeptBytes();
    // After an answer that broke off, with the bytes it brought: a 206 to a ranged request
    // extends the kept copy, a 200 replaces it. Nothing else is kept.
    void KeepBrokenOff(long status, uint64_t from, std::string_view body);
    // Appends the rest (a complete 206 answer) and renames the whole into place if its MD5 is
    // the list's. False otherwise, with the kept copy removed (the next attempt starts over).
    bool Complete(std::string_view rest, std::string& error);
    void Discard();

    const std::string& SideFile() const { return m_sideFile; }

  private:
    bool Append(std::string_view bytes, std::string& error);

    std::string m_filePath;
    std::string m_temp;
    std::string m_sideFile;
    std::string m_url;
    std::string m_md5;
    double m_size;
};

}  // namespace hall::update
