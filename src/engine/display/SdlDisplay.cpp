/*
 * Draws a DrawList with SDL's 2D renderer, into a window or an off-screen surface, and turns the
 * window's SDL events into DisplayEvents calls. Open builds the whole display or fails; after that
 * Present draws a frame, taking pictures from a texture cache and texts from a TextCache, and
 * PumpEvents empties the event queue. The two halves share the size in pixels, the minimised flag
 * and the dirty flag: events set them, Present obeys them. Textures belong to the renderer, which
 * sets the order of the teardown.
 */
#include "engine/display/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture2D.h"

namespace hall::engine {

namespace {

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 and so 128. NaN becomes 0 first,
// because clamp would let it through and lround has no defined result for it.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
}

Rect Intersect(Rect a, Rect b) {
    float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Rounds the edges, not the size, so rectangles that touch still touch in whole pixels. With x
// 10.4 and width 10.4 the edges become 10 and 21, so the width is 11, and a neighbour starting at
// 20.8 begins at 21 with neither gap nor overlap.
SDL_Rect Pixels(Rect r) {
    int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
    int right = static_cast<int>(std::lround(r.x + r.width)),
        bottom = static_cast<int>(std::lround(r.y + r.height));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Frames of unused textures are kept this long: a panel that is shown again soon is not
// uploaded again.
constexpr uint64_t kKeepFrames = 120;

}  // namespace

SdlDisplay::SdlDisplay(const Options& options) : m_options(options) {}

// On failure returns nullptr with the reason in `error`. Each handle is stored in `display` as
// soon as it exists, so an early return lets the destructor release just what was made so far.
std::unique_ptr<SdlDisplay> SdlDisplay::Open(const Options& options, std::string& error) {
    std::unique_ptr<SdlDisplay> display(new SdlDisplay(options));
    int width = std::max(1, options.width), height = std::max(1, options.height);
    if (options.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display for a window (") + SDL_GetError() + ")";
            return nullptr;
        }
        // Set only after the subsystem has started, so the destructor's quit is paired with a
        // successful start.
        display->m_videoStarted = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        display->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!display->m_window) {
            error = std::string("the window does not open (") + SDL_GetError() + ")";
            return nullptr;
        }
        // Any renderer SDL offers is tried first, then explicitly the software one.
        display->m_renderer = SDL_CreateRenderer(display->m_window, -1, 0);
        if (!display->m_renderer)
            display->m_renderer = SDL_CreateRenderer(display->m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!display->m_renderer) {
            error = std::string("the window has no renderer (") + SDL_GetError() + ")";
            return nullptr;
        }
        // The size is asked of the renderer because a high-DPI window can have more pixels than
        // the width and height it was created with.
        SDL_GetRendererOutputSize(display->m_renderer, &display->m_width, &display->m_height);
        display->m_minimised = (SDL_GetWindowFlags(display->m_window) & SDL_WINDOW_MINIMIZED) != 0;
    } else {
        // Off screen, a software renderer draws straight into this surface. If the surface cannot
        // be made, the renderer stays null and the one test below reports both cases.
        display->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (display->m_surface) display->m_renderer = SDL_CreateSoftwareRenderer(display->m_surface);
        if (!display->m_renderer) {
            error = std::string("no off-screen surface of ") + std::to_string(width) + "x" +
                    std::to_string(height) + " (" + SDL_GetError() + ")";
            return nullptr;
        }
        display->m_width = width;
        display->m_height = height;
    }
    // The fonts come first: the text cache is given a reference to them.
    display->m_fonts = std::make_unique<FontLibrary>(options.fontPath);
    display->m_texts = std::make_unique<TextCache>(display->m_renderer, *display->m_fonts);
    return display;
}

// The order matters. Cached texts and textures go while their renderer is still alive, since
// destroying a renderer frees its textures too; the surface and the window go after the renderer
// that draws into them, and the video subsystem last.
SdlDisplay::~SdlDisplay() {
    m_texts.reset();
    for (auto& [key, uploaded] : m_textures)
        SDL_DestroyTexture(uploaded.texture);
    m_textures.clear();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDisplay::Visible() const {
    return m_renderer && !m_minimised && m_width > 0 && m_height > 0;
}

// Returns the uploaded copy of a texture, uploading it on first use; nullptr when SDL cannot
// create it, and the callers then skip the item. The grey and the coloured version have separate
// keys, so both can be cached at once. The result stays owned by the cache.
SDL_Texture* SdlDisplay::TextureFor(const Texture2D& texture, bool gray) {
    ObjectId id = texture.Id();
    auto key = std::tuple(id.index, id.generation, gray);
    auto it = m_textures.find(key);
    // A different pixel buffer address means the texture has new content, so the old upload is
    // dropped and made again below.
    if (it != m_textures.end() && it->second.pixels != texture.pixels().data()) {
        SDL_DestroyTexture(it->second.texture);
        m_textures.erase(it);
        it = m_textures.end();
    }
    if (it == m_textures.end()) {
        SDL_Texture* uploaded = SDL_CreateTexture(
            m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
        if (!uploaded) return nullptr;
        const std::vector<uint8_t>& pixels = texture.pixels();
        if (gray) {
            std::vector<uint8_t> copy(pixels);
            for (size_t i = 0; i + 3 < copy.size(); i += 4) {
                // Weighted brightness in integers, the weights adding up to 1000: pure red (255,
                // 0, 0) gives 76245 / 1000 = 76. Alpha, the fourth byte, is left alone.
                auto l = static_cast<uint8_t>((299 * copy[i] + 587 * copy[i + 1] + 114 * copy[i + 2]) / 1000);
                copy[i] = copy[i + 1] = copy[i + 2] = l;
            }
            SDL_UpdateTexture(uploaded, nullptr, copy.data(), texture.width() * 4);
        } else {
            SDL_UpdateTexture(uploaded, nullptr, pixels.data(), texture.width() * 4);
        }
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
        it = m_textures.emplace(key, Uploaded{uploaded, pixels.data(), 0}).first;
    }
    // Stamped on every use, fresh uploads included; Present drops entries whose stamp is too old.
    it->second.frame = m_frame;
    return it->second.texture;
}

// Sets the renderer's clip for the next drawing call. `m_clipped` mirrors the renderer's state so
// that a run of unclipped items makes no SDL calls; a clip set elsewhere without updating it would
// leak into later items.
void SdlDisplay::SetClip(bool clipped, Rect clip) {
    if (!clipped) {
        if (m_clipped) SDL_RenderSetClipRect(m_renderer, nullptr);
        m_clipped = false;
        return;
    }
    SDL_Rect r = Pixels(clip);
    // An empty clip rectangle means "no clipping" to SDL: draw nothing instead.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_renderer, &r);
    m_clipped = true;
}

// Draws the list back to front and shows it, or does nothing while the display is not visible. A
// wanted capture forces a drawing even when the list is unchanged.
void SdlDisplay::Present(const DrawList& list) {
    if (!Visible()) return;
    // An idle screen costs no drawing: the same list on an intact window is the same picture.
    if (!m_dirty && !m_capture && list == m_last) return;
    m_dirty = false;
    // Kept for the comparison in the next call. Items carry their texture's pixel pointer, so
    // replaced pixels make the lists differ even where the layout is the same.
    m_last = list;
    ++m_framesDrawn;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    // A clip left over from the previous frame is removed, and the flag with it, so SetClip starts
    // from a known state.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipped = false;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : list.items)
        Draw(list, item);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipped = false;
    // Read before SDL_RenderPresent, after which the contents of the back buffer are no longer
    // defined. A failed read leaves `m_captured` empty, which ReadPixels takes as no capture.
    if (m_capture) {
        m_captured.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_captured.data(),
                                 m_width * 4) == 0) {
            m_capturedWidth = m_width;
            m_capturedHeight = m_height;
        } else {
            m_captured.clear();
        }
        m_capture = false;
    }
    SDL_RenderPresent(m_renderer);
    m_texts->EndFrame();
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A texture last used in frame 10 goes at the end of frame 131, when the difference first
        // exceeds 120.
        if (m_frame - it->second.frame > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    // Counts drawn frames only: the early returns above skip it, so an idle or minimised window
    // does not age its textures.
    ++m_frame;
}

// Draws one item. Each kind sets its own clip before drawing, because the previous item's clip is
// still in force.
void SdlDisplay::Draw(const DrawList& list, const DrawItem& item) {
    const Color& c = item.color;
    switch (item.kind) {
        case DrawItem::Kind::Rect:
        case DrawItem::Kind::Frame: {
            SetClip(item.clipped, item.clip);
            SDL_SetRenderDrawColor(m_renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
            SDL_Rect r = Pixels(item.dst);
            if (item.kind == DrawItem::Kind::Rect)
                SDL_RenderFillRect(m_renderer, &r);
            else
                SDL_RenderDrawRect(m_renderer, &r);
            return;
        }
        case DrawItem::Kind::Image: {
            const Texture2D* source = item.texture.Get();
            // The texture was never set or has been unloaded since the list was built; there is
            // nothing to draw.
            if (!source) return;
            SDL_Texture* texture = TextureFor(*source, item.gray);
            if (!texture) return;
            SetClip(item.clipped, item.clip);
            // The tint is stored in the cached texture, which other items may share, so it is set
            // before each copy; otherwise the last item's tint would show.
            SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
            SDL_SetTextureAlphaMod(texture, Channel(c.a));
            SDL_Rect src = Pixels(item.src);
            SDL_Rect dst = Pixels(item.dst);
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0)
                SDL_RenderCopy(m_renderer, texture, &src, &dst);
            return;
        }
        case DrawItem::Kind::Triangles: {
            const Texture2D* source = item.texture.Get();
            // A texture that was never set is a different case: it passes this test and the
            // triangles are drawn in plain colour.
            if (!item.texture.IsNull() && !source) return;  // unloaded since the layout
            SDL_Texture* texture = source ? TextureFor(*source, item.gray) : nullptr;
            if (source && !texture) return;
            SetClip(item.clipped, item.clip);
            // SDL wants texture coordinates from 0 to 1, so texture pixels are divided by the
            // size: 32 in a texture 64 wide becomes 0.5. Plain triangles divide by 1.
            float tw = source ? static_cast<float>(source->width()) : 1;
            float th = source ? static_cast<float>(source->height()) : 1;
            SDL_Color color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
            std::vector<SDL_Vertex> vertices;
            vertices.reserve(item.count);
            // Also bounded by the list's own vertices, so a range reaching past the end is cut
            // short.
            for (size_t i = item.first; i < item.first + item.count && i < list.vertices.size(); ++i) {
                const DrawVertex& v = list.vertices[i];
                // SDL refuses a textured mesh with a coordinate outside the texture.
                vertices.push_back(
                    {{v.position.x, v.position.y},
                     color,
                     {std::clamp(v.uv.x / tw, 0.0f, 1.0f), std::clamp(v.uv.y / th, 0.0f, 1.0f)}});
            }
            // Without an index array SDL takes the vertices three at a time, in order.
            SDL_RenderGeometry(m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                               nullptr, 0);
            return;
        }
        case DrawItem::Kind::Text:
            DrawText(item);
            return;
    }
}

// Places the cached picture of the text in its box by alignment. An empty box draws nothing.
void SdlDisplay::DrawText(const DrawItem& item) {
    SDL_Rect box = Pixels(item.dst);
    if (box.w <= 0 || box.h <= 0) return;
    // A wrap width of 0 asks for text that is not wrapped.
    const TextCache::Entry& entry =
        m_texts->Get(item.text, item.fontSize, item.wrap ? box.w : 0, item.alignment);
    if (!entry.texture) return;
    // Relies on the anchors being numbered row by row, three to a row: 5 gives column 2 and row 1,
    // the right edge at mid-height.
    int column = static_cast<int>(item.alignment) % 3, row = static_cast<int>(item.alignment) / 3;
    // A text wider than its box overhangs it: 140 in a box of 100, centred, starts 20 pixels to
    // the left, and the clip below cuts 20 from both sides.
    int x = column == 0   ? box.x
            : column == 1 ? box.x + (box.w - entry.width) / 2
                          : box.x + box.w - entry.width;
    int y = row == 0 ? box.y : row == 1 ? box.y + (box.h - entry.height) / 2 : box.y + box.h - entry.height;
    // A text never draws outside its rectangle (nor outside the clip it is drawn in).
    Rect clip = item.dst;
    if (item.clipped) clip = Intersect(clip, item.clip);
    SetClip(true, clip);
    const Color& c = item.color;
    SDL_SetTextureColorMod(entry.texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(entry.texture, Channel(c.a));
    SDL_Rect dst{x, y, entry.width, entry.height};
    SDL_RenderCopy(m_renderer, entry.texture, nullptr, &dst);
}

// Gives the last captured frame if there is one, otherwise the off-screen surface as it stands. A
// window without a capture returns false and leaves the outputs untouched.
bool SdlDisplay::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_captured.empty()) {
        rgba = m_captured;
        width = m_capturedWidth;
        height = m_capturedHeight;
        return true;
    }
    if (!m_surface) return false;
    width = m_surface->w;
    height = m_surface->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    const auto* pixels = static_cast<const uint8_t*>(m_surface->pixels);
    // Copied row by row, because a surface's rows may be padded (pitch above width * 4) while the
    // result is tightly packed.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + static_cast<size_t>(y) * m_surface->pitch, static_cast<size_t>(width) * 4,
                    rgba.data() + static_cast<size_t>(y) * width * 4);
    return true;
}

// Maps SDL's finger ids to small pointer ids, the slot's index plus 1, as 0 is the mouse. Fingers
// 70 and 71 become 1 and 2; once 70 lifts, its slot holds -1 and the next finger becomes 1 again.
int SdlDisplay::FingerPointer(int64_t fingerId, bool create) {
    auto it = std::find(m_fingers.begin(), m_fingers.end(), fingerId);
    if (it != m_fingers.end()) return 1 + static_cast<int>(it - m_fingers.begin());
    // A move or release of a finger whose press was not seen gets -1, and HandleEvent ignores it.
    if (!create) return -1;
    // A free slot first, so pointer ids stay small however many touches a session makes.
    auto free = std::find(m_fingers.begin(), m_fingers.end(), -1);
    if (free != m_fingers.end()) {
        *free = fingerId;
        return 1 + static_cast<int>(free - m_fingers.begin());
    }
    m_fingers.push_back(fingerId);
    return static_cast<int>(m_fingers.size());
}

// Off screen there is no window, and SDL's queue is left alone.
void SdlDisplay::PumpEvents(DisplayEvents& events) {
    if (!m_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event, events);
}

// Translates one SDL event, updating the display's own size, flags and mouse position on the way.
void SdlDisplay::HandleEvent(const SDL_Event& event, DisplayEvents& events) {
    // Mouse positions are in window points; drawing is in the renderer's pixels (high-DPI
    // windows have more of them).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    // With 800 points across 1600 pixels the factor is 2, so a click at 100 is reported at 200. A
    // window of size 0 falls back to 1 and avoids the division by zero.
    float sx = windowW > 0 ? static_cast<float>(m_width) / windowW : 1;
    float sy = windowH > 0 ? static_cast<float>(m_height) / windowH : 1;
    auto point = [&](int x, int y) { return Vector2{x * sx, y * sy}; };
    // Buttons other than right and middle, side buttons included, count as left.
    auto button = [](Uint8 b) {
        return b == SDL_BUTTON_RIGHT    ? PointerButton::Right
               : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle
                                        : PointerButton::Left;
    };
    switch (event.type) {
        case SDL_QUIT:
            events.OnCloseRequested();
            break;
        case SDL_WINDOWEVENT:
            m_dirty = true;  // exposed, resized, restored, ...: the window's picture may be gone
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: {
                    int w = event.window.data1, h = event.window.data2;
                    // The event carries window points; the renderer's answer in pixels replaces
                    // them.
                    if (m_renderer && w > 0 && h > 0) SDL_GetRendererOutputSize(m_renderer, &w, &h);
                    // SDL can send both events for one resize; the second finds the size already
                    // stored and is not reported again.
                    if (w != m_width || h != m_height) {
                        m_width = std::max(0, w);
                        m_height = std::max(0, h);
                        events.OnResize(m_width, m_height);
                    }
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Reported on a change only, so repeated events reach the listener once.
                    if (!m_minimised) events.OnMinimised(true);
                    m_minimised = true;
                    break;
                // Any of the three ends the minimised state; whichever comes first reports it.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (m_minimised) events.OnMinimised(false);
                    m_minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    events.OnFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    events.OnFocus(false);
                    break;
                // SDL also sends SDL_QUIT when the last window closes, so one click on the close
                // button can reach OnCloseRequested twice.
                case SDL_WINDOWEVENT_CLOSE:
                    events.OnCloseRequested();
                    break;
                default:
                    break;
            }
            break;
        // Touches also come as mouse events from SDL's touch mouse; they are taken as touches only.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            m_mouse = point(event.button.x, event.button.y);
            events.OnPointerDown(m_mouse, 0, button(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            m_mouse = point(event.button.x, event.button.y);
            events.OnPointerUp(m_mouse, 0, button(event.button.button));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            m_mouse = point(event.motion.x, event.motion.y);
            events.OnPointerMove(m_mouse, 0);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped device delivers its values with the opposite sign; they are turned back so
            // that a direction means the same on every device. The position is the last one a
            // mouse event gave.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            events.OnScroll(m_mouse, {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, so they are scaled by the size in
            // pixels and not by sx and sy: 0.5 across 1920 pixels is 960.
            Vector2 p{event.tfinger.x * m_width, event.tfinger.y * m_height};
            // Only a press may claim a slot.
            int id = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (event.type == SDL_FINGERDOWN) {
                events.OnPointerDown(p, id, PointerButton::Left);
            } else if (event.type == SDL_FINGERMOTION) {
                events.OnPointerMove(p, id);
            } else {
                events.OnPointerUp(p, id, PointerButton::Left);
                // The slot is freed after the release has been reported under its id; from then on
                // another finger can take it.
                m_fingers[static_cast<size_t>(id - 1)] = -1;
            }
            break;
        }
        case SDL_TEXTINPUT:
            events.OnText(event.text.text);
            break;
        // Held keys repeat, since repeated SDL_KEYDOWN events are not filtered out: holding
        // backspace keeps sending it.
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    // SDL sends no text input for backspace, so it joins the text as a control
                    // character, in order with the typed letters.
                    events.OnText("\b");
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    events.OnSubmit();
                    break;
                case SDLK_ESCAPE:
                    events.OnCancel();
                    break;
                case SDLK_LEFT:
                    events.OnMove(MoveDirection::Left);
                    break;
                case SDLK_RIGHT:
                    events.OnMove(MoveDirection::Right);
                    break;
                case SDLK_UP:
                    events.OnMove(MoveDirection::Up);
                    break;
                case SDLK_DOWN:
                    events.OnMove(MoveDirection::Down);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace hall::engine
