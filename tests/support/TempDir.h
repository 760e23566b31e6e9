#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hall::testing {

// A fresh folder of its own under the system's temporary folder ("<prefix>-XXXXXX"), removed
// with everything in it when the object goes, unless kept (a failed test's evidence).
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "hall-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_keep) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& relative) const { return m_path / relative; }
    void Keep() { m_keep = true; }

  private:
    std::filesystem::path m_path;
    bool m_keep = false;
};

}  // namespace hall::testing
