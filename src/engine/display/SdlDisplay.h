#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display/DisplayBackend.h"
#include "engine/display/FontLibrary.h"
#include "engine/display/TextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace hall::engine {

// The display on SDL2: a window (input from its events), or an off-screen surface drawn by
// SDL's software renderer (screenshots and pixel tests; no input). Engine textures are
// uploaded once and kept while they are drawn; texts go through the text cache.
class SdlDisplay : public DisplayBackend {
  public:
    struct Options {
        bool window = true;  // false: off-screen
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        std::string title = "hallshell";
        std::string fontPath;  // empty: the system's font
    };

    // nullptr, with `error` set, when SDL cannot open it (no display for a window).
    static std::unique_ptr<SdlDisplay> Open(const Options& options, std::string& error);
    ~SdlDisplay() override;

    bool Visible() const override;
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void PumpEvents(DisplayEvents& events) override;
    void Present(const DrawList& list) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    void CaptureNextFrame() override { m_capture = true; }
    const TextCache& texts() const { return *m_texts; }
    // Frames actually drawn: a frame whose draw list equals the last one's is not drawn again
    // (the window still shows it), unless the window was exposed, resized or restored.
    uint64_t framesDrawn() const { return m_framesDrawn; }
    SDL_Window* window() const { return m_window; }
    size_t textureCount() const { return m_textures.size(); }

  private:
    explicit SdlDisplay(const Options& options);
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        const void* pixels = nullptr;  // the data uploaded: a texture that loaded again differs
        uint64_t frame = 0;
    };
    SDL_Texture* TextureFor(const Texture2D& texture, bool gray);
    void Draw(const DrawList& list, const DrawItem& item);
    void DrawText(const DrawItem& item);
    void SetClip(bool clipped, Rect clip);
    void HandleEvent(const SDL_Event& event, DisplayEvents& events);
    int FingerPointer(int64_t fingerId, bool create);

    Options m_options;
    bool m_videoStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;  // off-screen target
    SDL_Renderer* m_renderer = nullptr;
    int m_width = 0, m_height = 0;
    bool m_minimised = false;
    bool m_capture = false;
    bool m_dirty = true;
    DrawList m_last;
    uint64_t m_framesDrawn = 0;
    std::vector<uint8_t> m_captured;
    int m_capturedWidth = 0, m_capturedHeight = 0;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<TextCache> m_texts;
    std::map<std::tuple<uint32_t, uint32_t, bool>, Uploaded> m_textures;
    uint64_t m_frame = 1;
    bool m_clipped = false;
    std::vector<int64_t> m_fingers;  // pointer id = 1 + index
    Vector2 m_mouse;                 // where the mouse was last seen (wheel turns happen there)
};

}  // namespace hall::engine
