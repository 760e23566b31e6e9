// A frame of 1 000 images and 200 texts at 1280 x 720 on SDL's software renderer, through the
// engine (UI walk, draw list, texture and text caches), against a plain SDL loop that draws the
// same textures and the same rasterised texts at the same places in the same run (one plain
// frame after each engine frame). Counters: "ratio_vs_plain", "frames_drawn_share" (1: every
// frame was drawn, none skipped as unchanged) and "texts_rasterised_per_frame" (0: unchanged
// texts are not rasterised again).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/assets/RectTransform.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/display/DisplaySystem.h"
#include "engine/display/FontLibrary.h"
#include "engine/display/SdlDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace hall::engine;

namespace {

// Builds one scene twice, as engine objects under a canvas and as lists of rectangles for direct
// SDL calls, then draws the two in turn and times each. The lists are filled in the same loop as
// the objects, so a change to size or position has to be made on both sides. One untimed frame on
// each side comes first, so the counters cover only frames with warm caches. The engine draws
// through a windowless SdlDisplay, the plain loop into a surface of its own.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kImages = 1000, kTexts = 200, kTextures = 10;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One draw of the plain loop, in SDL coordinates with y running down from the top. `index` points
// into plainTextures for an image and into plainTexts for a text.
struct Placed {
    SDL_Rect rect;
    int index;
};

void BM_DrawFrame(benchmark::State& state) {
    Engine engine;
    engine.screen().width = kWidth;
    engine.screen().height = kHeight;
    SdlDisplay::Options options;
    options.window = false;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    auto backend = SdlDisplay::Open(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Kept because the display system takes ownership on the next line, while the draw and raster
    // counters are read from the backend later.
    SdlDisplay* sdl = backend.get();
    DisplaySystem::Current()->SetBackend(std::move(backend));

    std::vector<std::unique_ptr<Texture2D>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (int t = 0; t < kTextures; ++t) {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        // The factor t + 3 makes each texture different. Alpha bytes follow the pattern too (in
        // texture 0, byte 3 is 9), so the images are partly transparent and have to be blended.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>((i * (t + 3)) % 251);
        textures.push_back(std::make_unique<Texture2D>(64, 64, std::move(pixels)));
        sprites.push_back(
            std::make_unique<Sprite>(textures.back().get(), Rect{0, 0, 64, 64}, Vector2{0.5f, 0.5f}));
    }
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    std::vector<Placed> images, texts;
    std::vector<std::string> strings;
    for (int i = 0; i < kImages + kTexts; ++i) {
        GameObject* go = GameObject::Create("Item");
        go->transform()->SetParent(root->transform(), false);
        auto* rect = go->AddComponent<RectTransform>();
        // With anchors and pivot at the lower left, the anchored position is the offset of the
        // item's lower-left corner from that of the canvas.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        // Scatters the items in a repeatable way: item 40 gets x = 1480 % 1216 = 264 and y = 2120
        // % 656 = 152.
        int x = (i * 37) % (kWidth - 64), y = (i * 53) % (kHeight - 64);
        rect->SetAnchoredPosition({static_cast<float>(x), static_cast<float>(y)});
        if (i < kImages) {
            rect->SetSizeDelta({48, 48});
            go->AddComponent<Image>()->SetSprite(sprites[i % kTextures].get());
            // The engine's y runs up from the bottom and SDL's down from the top, so the top edge
            // is height - y - 48; for y = 152 that is 520.
            images.push_back({{x, kHeight - y - 48, 48, 48}, i % kTextures});
        } else {
            rect->SetSizeDelta({200, 30});
            auto* text = go->AddComponent<Text>();
            // The number differs for each item, so no two texts can share a rasterised image.
            text->text = "得分 " + std::to_string(i * 7);
            text->fontSize = 20;
            strings.push_back(text->text);
            texts.push_back({{x, kHeight - y - 30, 200, 30}, static_cast<int>(strings.size()) - 1});
        }
    }

    // The plain loop: its own renderer and surface, the same textures, the texts rasterised once.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<SDL_Texture*> plainTextures;
    for (auto& t : textures) {
        SDL_Texture* tex =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
        SDL_UpdateTexture(tex, nullptr, t->pixels().data(), 64 * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        plainTextures.push_back(tex);
    }
    FontLibrary fonts;
    std::vector<SDL_Texture*> plainTexts;
    std::vector<SDL_Rect> textSizes;
    for (const std::string& s : strings) {
        // Size 20 and wrap width 200 repeat the font size and box width given to the engine's
        // texts and have to change with them.
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended_Wrapped(fonts.Font(20), s.c_str(), {255, 255, 255, 255}, 200);
        // A text that could not be rendered leaves a null entry, which keeps the indices in step;
        // plainFrame skips it.
        plainTexts.push_back(rendered ? SDL_CreateTextureFromSurface(renderer, rendered) : nullptr);
        textSizes.push_back({0, 0, rendered ? rendered->w : 0, rendered ? rendered->h : 0});
        if (rendered) SDL_FreeSurface(rendered);
    }
    auto plainFrame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placed& p : images) {
            SDL_SetTextureColorMod(plainTextures[p.index], 255, 255, 255);
            SDL_SetTextureAlphaMod(plainTextures[p.index], 255);
            SDL_RenderCopy(renderer, plainTextures[p.index], nullptr, &p.rect);
        }
        for (const Placed& p : texts) {
            SDL_Texture* tex = plainTexts[p.index];
            if (!tex) continue;
            SDL_RenderSetClipRect(renderer, &p.rect);
            // Drawn at its rasterised size so that it is not stretched to the box; the clip
            // rectangle cuts off what goes beyond.
            SDL_Rect dst{p.rect.x, p.rect.y, textSizes[p.index].w, textSizes[p.index].h};
            SDL_RenderCopy(renderer, tex, nullptr, &dst);
        }
        // The clip rectangle stays set on the renderer, so without this the next frame's images
        // would be cut to the last text's box.
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderPresent(renderer);
    };

    engine.RunFrame();  // uploads and rasterises
    plainFrame();
    // Read after the warm-up frame, so that its uploads and rasterising are not counted.
    const uint64_t rasterisedBefore = sdl->texts().rasterised();
    const uint64_t drawnBefore = sdl->framesDrawn();
    double engineSeconds = 0, plainSeconds = 0;
    // One image moves a pixel each frame, so every frame is drawn (an unchanged one is not).
    RectTransform* mover = root->transform()->Children()[0]->gameObject()->GetComponent<RectTransform>();
    int frame = 0;
    for (auto _ : state) {
        // x alternates 1, 0, 1 and so on. Image 0 stood at x = 0 in the warm-up frame, so the
        // first timed frame already differs from it.
        mover->SetAnchoredPosition({static_cast<float>(++frame % 2), mover->anchoredPosition().y});
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame();
        auto t1 = std::chrono::steady_clock::now();
        plainFrame();
        auto t2 = std::chrono::steady_clock::now();
        engineSeconds += Seconds(t1 - t0);
        plainSeconds += Seconds(t2 - t1);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = engineSeconds / frames * 1e3;
    state.counters["ms_per_plain_frame"] = plainSeconds / frames * 1e3;
    state.counters["ratio_vs_plain"] = engineSeconds / plainSeconds;
    state.counters["frames_drawn_share"] = static_cast<double>(sdl->framesDrawn() - drawnBefore) / frames;
    state.counters["texts_rasterised_per_frame"] =
        static_cast<double>(sdl->texts().rasterised() - rasterisedBefore) / frames;

    // Textures go before their renderer, which would free them itself, and the renderer before the
    // surface it draws into.
    for (SDL_Texture* t : plainTextures)
        SDL_DestroyTexture(t);
    for (SDL_Texture* t : plainTexts)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // The scene goes while the sprites and textures its images point to still exist; those are
    // freed when the function returns.
    DestroyImmediate(root);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
