#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hall::engine {

class FontLibrary;

// Rasterised texts of one renderer: a text is drawn into a texture (white; the colour is
// applied when it is drawn) once, and kept while it is drawn every frame with the same
// string, size, wrap width and alignment. Entries not drawn in a frame are dropped after it.
class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : m_renderer(renderer), m_fonts(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (no font, no glyphs)
        int width = 0, height = 0;
        uint64_t frame = 0;
    };
    // `wrapWidth` <= 0: lines break only at line breaks.
    const Entry& Get(const std::string& text, int pixelSize, int wrapWidth, TextAnchor alignment);
    void EndFrame();
    void Clear();

    // How many texts were rasterised since the cache was made (benchmarks and tests read it).
    uint64_t rasterised() const { return m_rasterised; }
    size_t size() const { return m_entries.size(); }

  private:
    SDL_Renderer* m_renderer;
    FontLibrary& m_fonts;
    std::unordered_map<std::string, Entry> m_entries;
    std::string m_key;
    uint64_t m_frame = 1;
    uint64_t m_rasterised = 0;
};

}  // namespace hall::engine
