/*
 * Looks up drawn text by a key made of everything that changes its pixels, rendering it with
 * SDL_ttf on a miss. Get stamps the entry with the current frame number, and EndFrame destroys the
 * entries without that stamp, so EndFrame must follow the frame's last Get.
 */
#include "engine/display/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/display/FontLibrary.h"

namespace hall::engine {

namespace {
int WrappedAlign(TextAnchor alignment) {
    // Only the column of the anchor matters here: value 5 leaves 2, right.
    switch (static_cast<int>(alignment) % 3) {
        case 1:
            return TTF_WRAPPED_ALIGN_CENTER;
        case 2:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}
}  // namespace

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (auto& [key, entry] : m_entries)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    m_entries.clear();
}

const TextCache::Entry& TextCache::Get(const std::string& text, int pixelSize, int wrapWidth,
                                       TextAnchor alignment) {
    const int align = WrappedAlign(alignment);
    // "Hi" at size 24, wrap -5, centred gives "Hi", a NUL, then "24,0," and the align number; all
    // wraps of 0 or less share one entry.
    m_key.assign(text);
    m_key.push_back('\0');
    m_key.append(std::to_string(pixelSize)).push_back(',');
    m_key.append(std::to_string(wrapWidth > 0 ? wrapWidth : 0)).push_back(',');
    m_key.append(std::to_string(align));
    auto it = m_entries.find(m_key);
    if (it == m_entries.end()) {
        Entry entry;
        if (TTF_Font* font = m_fonts.Font(pixelSize)) {
            ++m_rasterised;
            TTF_SetFontWrappedAlign(font, align);
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                               wrapWidth > 0 ? static_cast<Uint32>(wrapWidth) : 0);
            if (surface) {
                entry.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
                entry.width = surface->w;
                entry.height = surface->h;
                SDL_FreeSurface(surface);
                if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
        }
        // A failed render is stored too, with a null texture, so it is not tried again each frame.
        it = m_entries.emplace(m_key, entry).first;
    }
    it->second.frame = m_frame;
    return it->second;
}

void TextCache::EndFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.frame != m_frame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}

}  // namespace hall::engine
