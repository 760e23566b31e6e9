/*
 * Opens the text font once per pixel size and hands the same TTF_Font out on later calls; the
 * library keeps ownership and closes the fonts when it is destroyed. The path is settled at
 * construction, while SDL_ttf starts at the first Font call that has a path. A failure in Font is
 * final: Fail sets a flag that makes later calls return nullptr at once.
 */
#include "engine/display/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/Log.h"

namespace hall::engine {

FontLibrary::FontLibrary(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) m_path = FindSystemFont();
}

FontLibrary::~FontLibrary() {
    // Fonts are closed before TTF_Quit, which may shut down the library they belong to.
    for (auto& [size, font] : m_fonts)
        if (font) TTF_CloseFont(font);
    if (m_ttfStarted) TTF_Quit();  // reference counted by SDL_ttf
}

std::string FontLibrary::FindSystemFont() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The name belongs to the match, so it is copied into `found` before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

void FontLibrary::Fail(const std::string& why) {
    if (!m_failed) PlatformLog::Error("Text: " + why + "; texts are not drawn");
    m_failed = true;
}

TTF_Font* FontLibrary::Font(int pixelSize) {
    if (m_failed) return nullptr;
    if (m_path.empty()) {
        Fail("no font found (fontconfig knows no sans-serif font)");
        return nullptr;
    }
    if (!m_ttfStarted) {
        if (TTF_Init() != 0) {
            Fail(std::string("the font library does not start (") + TTF_GetError() + ")");
            return nullptr;
        }
        m_ttfStarted = true;
    }
    // Clamped before the lookup, so sizes 600 and 512 share one cache entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = m_fonts.find(pixelSize);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(m_path.c_str(), pixelSize);
    if (!font) {
        Fail("the font " + m_path + " does not open (" + TTF_GetError() + ")");
        return nullptr;
    }
    m_fonts.emplace(pixelSize, font);
    return font;
}

}  // namespace hall::engine
