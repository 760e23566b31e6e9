#pragma once

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace hall::engine {

// The font texts are drawn in: one file (given, or the system's sans-serif font for Chinese
// found through fontconfig, so the loading texts show), opened once per pixel size. Without a
// usable font every text is skipped, with one error line for the run.
class FontLibrary {
  public:
    // `path` empty: ask fontconfig.
    explicit FontLibrary(std::string path = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `pixelSize` (clamped to 1..512), or nullptr when there is no font.
    TTF_Font* Font(int pixelSize);
    const std::string& path() const { return m_path; }

    // The file fontconfig offers for Chinese sans-serif text, or "" when it knows none.
    static std::string FindSystemFont();

  private:
    void Fail(const std::string& why);

    std::string m_path;
    std::map<int, TTF_Font*> m_fonts;
    bool m_ttfStarted = false;
    bool m_failed = false;
};

}  // namespace hall::engine
