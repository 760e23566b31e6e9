// The UI as drawn: images, slices, fills, alpha, order, visibility, clipping and text, checked
// by the pixels of an off-screen frame.
#include <SDL_ttf.h>

#include <functional>
#include <utility>

#include "display/DisplayTestSupport.h"
#include "engine/Log.h"
#include "engine/assets/Material.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hall::engine {
namespace {

using testing::Rgba;

// Opens a window of known size in each test, builds a small tree of boxes under a canvas, draws
// one or more frames, and then reads single pixels or the bounds and number of the lit ones.
// Layout coordinates count up from the bottom, while pixel rows count down from the top, so an
// anchor y of 0.75 in a window 100 high lands on row 25. Boxes that only hold children or
// components get a fully transparent colour, so they light no pixel themselves. A change made
// after one Draw is seen by the checks after the next Draw.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

class DrawingTest : public testing::DisplayFixture {
  protected:
    // Every pixel of [left, right) x [top, bottom) is lit and none around it.
    void ExpectCovers(int left, int top, int right, int bottom, const std::string& what) {
        // Neither check is enough alone: the bounds would accept a rectangle with holes, and the
        // count would accept the same area somewhere else. Together they leave only the full
        // rectangle. Right and bottom are exclusive, so 80, 40, 120, 60 needs exactly 40 x 20 =
        // 800 lit pixels.
        EXPECT_EQ(LitBounds(), (std::array<int, 4>{left, top, right, bottom})) << what;
        EXPECT_EQ(LitCount(), static_cast<size_t>(right - left) * (bottom - top)) << what;
    }
};

// Runs the same red box through anchors, pivots and canvas scales. Example without scaling: in a
// window 320 x 240 the centre is (160, 120), the offset (-20, 10) puts the top left pivot at (140,
// 130) from the bottom, which is row 110, and a size of 60 x 40 then ends at column 200 and row
// 150.
TEST_F(DrawingTest, AnImageCoversExactlyItsRectangle) {
    struct Case {
        const char* what;
        int screenW, screenH;
        Vector2 reference;  // the canvas's reference resolution, (0, 0): none
        Vector2 anchor, pivot, position, size;
        bool sprite;
        std::array<int, 4> expected;  // window pixels: left, top, right, bottom
    };
    // With a reference resolution the smaller of the two window-to-reference ratios scales both
    // axes, and the canvas is centred in what remains. For 800 x 320 against 1136 x 640 the ratios
    // are about 0.70 and 0.5, so the canvas is 568 x 320 with 116 free columns on each side. Its
    // right edge is 116 + 568 = 684, and a 100-unit box starts at 684 - 50 = 634.
    const Case cases[] = {
        {"centred", 200, 100, {}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, false, {80, 40, 120, 60}},
        {"bottom left anchor and pivot",
         200,
         100,
         {},
         {0, 0},
         {0, 0},
         {10, 5},
         {30, 20},
         false,
         {10, 75, 40, 95}},
        {"top right anchor, pivot at its top right",
         200,
         100,
         {},
         {1, 1},
         {1, 1},
         {0, 0},
         {50, 30},
         true,
         {150, 0, 200, 30}},
        {"pivot at its top left, moved",
         320,
         240,
         {},
         {0.5f, 0.5f},
         {0, 1},
         {-20, 10},
         {60, 40},
         true,
         {140, 110, 200, 150}},
        {"reference resolution halved",
         568,
         320,
         {1136, 640},
         {0, 0},
         {0, 0},
         {100, 100},
         {200, 100},
         true,
         {50, 220, 150, 270}},
        {"reference resolution letterboxed above and below",
         568,
         400,
         {1136, 640},
         {0, 1},
         {0, 1},
         {0, 0},
         {1136, 100},
         false,
         {0, 40, 568, 90}},
        {"reference resolution letterboxed left and right",
         800,
         320,
         {1136, 640},
         {1, 0},
         {1, 0},
         {0, 0},
         {100, 100},
         true,
         {634, 270, 684, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.screenW, c.screenH);
        // Must be set before Draw, because the layout of that frame depends on it. The default (0,
        // 0) leaves one unit equal to one pixel.
        canvas->referenceResolution = c.reference;
        GameObject* box = Box(nullptr, c.anchor, c.size, kRed, c.pivot);
        box->GetComponent<RectTransform>()->SetAnchoredPosition(c.position);
        // Cases alternate between an image with a sprite and one without, since both have to fill
        // the same rectangle. The sprite is plain white, so multiplying it by the image's red
        // gives the same pixel as the plain fill.
        if (c.sprite)
            box->GetComponent<Image>()->SetSprite(MakeSprite(4, 4, [](int, int) {
                return Rgba{255, 255, 255, 255};
            }));
        Draw();
        ExpectCovers(c.expected[0], c.expected[1], c.expected[2], c.expected[3], c.what);
        EXPECT_EQ(At(c.expected[0], c.expected[1]), (Rgba{255, 0, 0, 255})) << "tinted by the image's colour";
        // Every case calls Open again, so this case's canvas and its box are removed first.
        DestroyImmediate(canvasObject);
    }
}

// The 30 x 30 sprite is drawn at 200 x 100 in the top left of the window. The corners stay 10 x
// 10, so the right column of the frame starts at 190 and its bottom row at 90, while the blue
// middle grows from 10 x 10 to 180 x 80.
TEST_F(DrawingTest, SlicedCornersKeepTheirSizeAndTheMiddleStretches) {
    Open(300, 200);
    // 30 x 30: a 10-pixel frame of red corners and green edges around a blue middle.
    Sprite* sprite = MakeSprite(30, 30, [](int x, int y) {
        bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
        if (edgeX && edgeY) return Rgba{255, 0, 0, 255};
        if (edgeX || edgeY) return Rgba{0, 255, 0, 255};
        return Rgba{0, 0, 255, 255};
    });
    // The border has to match the 10-pixel frame painted above. Any other width would cut the
    // sprite inside a colour area, and the boundary pixels checked below would change colour.
    sprite->SetBorder({10, 10, 10, 10});
    GameObject* box = Box(nullptr, {0, 1}, {200, 100}, kWhite, {0, 1});
    auto* image = box->GetComponent<Image>();
    image->SetSprite(sprite);
    image->type = Image::Type::Sliced;
    Draw();
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // The samples sit on both sides of each cut: (9, 9) is the last pixel of a corner and (190, 0)
    // the first of another. Scaled corners would fail here first, because a plain stretch would
    // make them about 67 pixels wide and 33 high.
    for (auto [x, y] : {std::pair{0, 0}, {9, 9}, {190, 0}, {199, 9}, {0, 90}, {199, 99}})
        EXPECT_EQ(At(x, y), red) << "corner pixel " << x << "," << y;
    // (189, 9) is the last pixel of the top edge before the right corner, and (9, 89) the last of
    // the left edge before the bottom corner.
    for (auto [x, y] : {std::pair{10, 0}, {189, 9}, {0, 10}, {9, 89}, {195, 50}, {100, 95}})
        EXPECT_EQ(At(x, y), green) << "edge pixel " << x << "," << y;
    for (auto [x, y] : {std::pair{10, 10}, {189, 89}, {100, 50}})
        EXPECT_EQ(At(x, y), blue) << "middle pixel " << x << "," << y;
    // These are the first column right of the image and the first row below it.
    EXPECT_TRUE(Dark(200, 50) && Dark(100, 100));
}

TEST_F(DrawingTest, TiledAndAspectKeepingImages) {
    Open(200, 100);
    // 10 x 10: red with a green top-left pixel, so every tile shows where it starts.
    Sprite* sprite = MakeSprite(10, 10, [](int x, int y) {
        return x == 0 && y == 0 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
    });
    // A 25 x 25 rectangle is no multiple of the 10-pixel tile, so tiles are cut at the right and
    // at the top. Columns start at 0, 10 and 20, the last one 5 pixels wide.
    GameObject* tiled = Box(nullptr, {0, 1}, {25, 25}, kWhite, {0, 1});
    tiled->GetComponent<Image>()->SetSprite(sprite);
    tiled->GetComponent<Image>()->type = Image::Type::Tiled;
    // A 10 x 10 sprite in a 60 x 30 rectangle: drawn 30 x 30, centred.
    GameObject* fitted = Box(nullptr, {0.75f, 0.5f}, {60, 30}, kWhite);
    fitted->GetComponent<Image>()->SetSprite(sprite);
    fitted->GetComponent<Image>()->preserveAspect = true;
    Draw();
    const Rgba green{0, 255, 0, 255};
    // Tiles start at the bottom left: rows at 15 and 5 from the top, the top row cut to 5 pixels.
    EXPECT_EQ(At(0, 15), green);
    EXPECT_EQ(At(10, 15), green);
    EXPECT_EQ(At(20, 15), green);
    EXPECT_EQ(At(0, 5), green);
    // Row 0 falls on row 5 of a tile that would begin at row -5, so its green pixel is cut off and
    // red shows.
    EXPECT_NE(At(0, 0), green) << "the top row shows the bottom of its tiles";
    EXPECT_TRUE(Dark(25, 10) && Dark(10, 25));
    // Each pair tests the last dark pixel before an edge and the first lit one after it, or the
    // reverse, so a shift of one pixel fails. Columns 120 to 134 lie inside the rectangle but must
    // stay dark.
    EXPECT_TRUE(Dark(134, 50) && !Dark(135, 50) && !Dark(164, 50) && Dark(165, 50));
    EXPECT_TRUE(Dark(150, 34) && !Dark(150, 35) && !Dark(150, 64) && Dark(150, 65));
}

// Places four controls where they do not overlap: the slider on rows 15 to 35, the bar on rows 45
// to 55, the toggle around (50, 75) and the button around (150, 75). The first frame checks their
// starting state, the later ones what changed state and pointer input do to it.
TEST_F(DrawingTest, ControlsShowTheirStateThroughTheirGraphics) {
    Open(200, 100);
    GameObject* slider = Box(nullptr, {0.5f, 0.75f}, {100, 20}, {0, 0, 0, 0});
    // Size zero with the lower anchor at (0, 0) and the upper one at (1, 1) stretches the fill
    // over its parent. The slider then limits it by value: 0.25 of columns 50 to 150 ends at
    // column 75.
    GameObject* fill = Box(slider, {0, 0}, {0, 0}, kGreen);
    fill->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    auto* model = slider->AddComponent<Slider>();
    model->SetFillRect(fill->GetComponent<RectTransform>());
    model->SetValue(0.25f);
    GameObject* toggle = Box(nullptr, {0.25f, 0.25f}, {20, 20}, kWhite);
    GameObject* mark = Box(toggle, {0.5f, 0.5f}, {10, 10}, kRed);
    auto* toggleModel = toggle->AddComponent<Toggle>();
    // Nothing sets the toggle before the first Draw, and the mark is expected to show, so the test
    // also depends on a toggle starting in the on state.
    toggleModel->SetGraphic(mark->GetComponent<Image>());
    GameObject* button = Box(nullptr, {0.75f, 0.25f}, {20, 20}, kWhite);
    button->AddComponent<Button>();
    GameObject* bar = Box(nullptr, {0.5f, 0.5f}, {200, 10}, {0, 0, 0, 0});
    GameObject* handle = Box(bar, {0, 0}, {0, 0}, kGreen);
    auto* barModel = bar->AddComponent<Scrollbar>();
    barModel->SetSize(0.25f);
    barModel->SetValue(1);
    // The handle is attached after size and value are set, so attaching it has to apply both. Size
    // 0.25 of 200 pixels is a handle of 50, and value 1 puts it at the far end, columns 150 to
    // 200.
    barModel->SetHandleRect(handle->GetComponent<RectTransform>());
    Draw();
    EXPECT_TRUE(Dark(149, 50) && !Dark(150, 50) && !Dark(199, 50))
        << "the handle: the last quarter of the bar";
    EXPECT_FALSE(Dark(51, 25));
    EXPECT_FALSE(Dark(74, 25));
    // Column 75 is the border itself, so the samples 74 and 76 leave one pixel of room for
    // rounding.
    EXPECT_TRUE(Dark(76, 25)) << "a quarter of the slider is filled";
    EXPECT_EQ(At(50, 75), (Rgba{255, 0, 0, 255})) << "the mark shows while the toggle is on";
    EXPECT_EQ(At(150, 75), (Rgba{255, 255, 255, 255})) << "normal colour";

    toggleModel->SetIsOn(false);
    model->SetValue(1);
    auto events = EventSystem::Current();
    // Pointer positions count up from the bottom like the layout: y 25 in a window 100 high is the
    // pixel row 75 where the button is sampled.
    events->PointerMove({150, 25});
    Draw();  // the pointer arrives at the start of this frame
    EXPECT_EQ(At(50, 75), (Rgba{255, 255, 255, 255})) << "no mark while off";
    EXPECT_FALSE(Dark(148, 25)) << "the slider is full";
    // The button's image is white, so the pixel shows the state's tint directly.
    EXPECT_EQ(At(150, 75), (Rgba{245, 245, 245, 255})) << "highlighted under the pointer";
    events->PointerDown({150, 25});
    Draw();
    EXPECT_EQ(At(150, 75), (Rgba{199, 199, 199, 255})) << "pressed";
}

// The panel sits on the canvas object itself, under a blue box that fills the window. Its Gui
// rectangles count rows from the top, as pixels do, so the label's rectangle can be scanned with
// the same numbers.
TEST_F(DrawingTest, TheGuiPassDrawsOverTheUi) {
    struct Panel : Component {
        void OnGUI() override {
            Gui& gui = Engine::Current().gui();
            gui.Label({10, 10, 100, 20}, "Label 标签");
            gui.Button({10, 40, 80, 20}, "OK");
        }
    };
    Open(200, 100);
    Box(nullptr, {0.5f, 0.5f}, {200, 100}, {0, 0, 1, 1});
    canvasObject->AddComponent<Panel>();
    Draw();
    bool labelLit = false;
    // Blue has no red part, so a red value above 128 can come only from the text. The scan covers
    // the whole rectangle and asks for a single hit, which keeps it independent of the font's
    // glyph shapes.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 110; ++x)
            labelLit = labelLit || At(x, y).r > 128;
    EXPECT_TRUE(labelLit) << "the label's text, white over the blue UI";
    // Row 41 lies just inside the top of the button at rows 40 to 60, away from its caption.
    EXPECT_NE(At(50, 41), (Rgba{0, 0, 255, 255})) << "the button's box";
    EXPECT_EQ(At(150, 80), (Rgba{0, 0, 255, 255}));
}

// What an origin number means depends on the method: 0 is the left for a horizontal fill but the
// bottom for a vertical or radial one, and a radial fill has the top at 2. The radial cases set no
// direction, so they rely on clockwise being the default.
TEST_F(DrawingTest, HalfAFillCoversHalfTheImage) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        bool leftLit, rightLit, topLit, bottomLit;  // sample points in each half
    };
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, false, true, true},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, false, true, true, true},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, true, true, false, true},
        {"radial from the bottom, clockwise: the left half", Image::FillMethod::Radial360, 0, true, false,
         true, true},
        {"radial from the top, clockwise: the right half", Image::FillMethod::Radial360, 2, false, true, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(100, 100);
        GameObject* box = Box(nullptr, {0.5f, 0.5f}, {100, 100}, kWhite);
        auto* image = box->GetComponent<Image>();
        image->SetSprite(MakeSprite(8, 8, [](int, int) { return Rgba{255, 255, 255, 255}; }));
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(0.5f);
        Draw();
        // Away from the dividing line (and from the centre, where a fan's triangles meet).
        EXPECT_EQ(!Dark(10, 25), c.leftLit && c.topLit);
        EXPECT_EQ(!Dark(10, 75), c.leftLit && c.bottomLit);
        EXPECT_EQ(!Dark(90, 25), c.rightLit && c.topLit);
        EXPECT_EQ(!Dark(90, 75), c.rightLit && c.bottomLit);
        // The four samples cannot see a wrong amount such as 0.6, but the count can. The margin of
        // 150 pixels allows for those on the dividing line.
        EXPECT_NEAR(static_cast<double>(LitCount()), 5000, 150) << "half of the 100 x 100 pixels";
        DestroyImmediate(canvasObject);
    }
}

// The left half of the window has one group above it and the right half has two. White comes out
// as 255 x 0.5, about 128, on the left and 255 x 0.5 x 0.5, about 64, on the right.
TEST_F(DrawingTest, CanvasGroupAlphaMultipliesDownTheTree) {
    Open(100, 50);
    GameObject* outer = Box(nullptr, {0.5f, 0.5f}, {100, 50}, {0, 0, 0, 0});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* half = Box(outer, {0.25f, 0.5f}, {50, 50}, kWhite);
    GameObject* inner = Box(outer, {0.75f, 0.5f}, {50, 50}, {0, 0, 0, 0});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Box(inner, {0.5f, 0.5f}, {50, 50}, kWhite);
    Draw();
    EXPECT_NEAR(At(25, 25).r, 128, 2) << "white at half alpha over black";
    EXPECT_NEAR(At(75, 25).r, 64, 2) << "two groups of one half: a quarter";
    // With the left box off, the lit pixels could come only from the box below the inner group.
    // That group keeps its alpha of 0.5, so a dark frame shows that the outer zero reaches through
    // a nested group.
    half->SetActive(false);
    outer->GetComponent<CanvasGroup>()->SetAlpha(0);
    Draw();
    EXPECT_EQ(LitCount(), 0u) << "a transparent group hides its subtree";
}

// Everything lies on a red background that fills the window, so red at a sample point means that
// nothing was drawn there. The small boxes come after the background among its siblings and
// therefore draw over it.
TEST_F(DrawingTest, OrderVisibilityAndTints) {
    Open(100, 100);
    GameObject* parent = Box(nullptr, {0.5f, 0.5f}, {100, 100}, kRed);
    Box(parent, {0.5f, 0.5f}, {20, 20}, kGreen);
    GameObject* hidden = Box(nullptr, {0.1f, 0.1f}, {10, 10}, kWhite);
    hidden->SetActive(false);
    GameObject* disabled = Box(nullptr, {0.9f, 0.9f}, {10, 10}, kWhite);
    disabled->GetComponent<Image>()->SetEnabled(false);
    GameObject* gray = Box(nullptr, {0.2f, 0.8f}, {10, 10}, kWhite);
    // The image gets only a raw pointer, so the material has to stay alive until the last Draw.
    // The local unique_ptr sees to that.
    auto material = std::make_unique<Material>("UI/DefaultGray", kWhite);
    // The sprite is pure red because a white one would look the same with and without the gray
    // material. The range of 40 to 120 below leaves room for different weights of red in the
    // conversion.
    gray->GetComponent<Image>()->SetSprite(MakeSprite(2, 2, [](int, int) { return Rgba{255, 0, 0, 255}; }));
    gray->GetComponent<Image>()->SetMaterial(material.get());
    GameObject* button = Box(nullptr, {0.8f, 0.2f}, {10, 10}, kWhite);
    button->AddComponent<Button>()->interactable = false;
    Draw();
    EXPECT_EQ(At(50, 50), (Rgba{0, 255, 0, 255})) << "the child draws over its parent";
    EXPECT_EQ(At(10, 90), (Rgba{255, 0, 0, 255})) << "an inactive object draws nothing";
    EXPECT_EQ(At(90, 10), (Rgba{255, 0, 0, 255})) << "a disabled image draws nothing";
    Rgba g = At(20, 20);
    EXPECT_TRUE(g.r == g.g && g.g == g.b && g.r > 40 && g.r < 120)
        << "the gray material draws gray-scale " << g;
    Rgba disabledButton = At(80, 80);
    // The red background adds nothing to green or blue, so both channels hold only the share of
    // the disabled tint, and a neutral tint makes them equal. An opaque tint or a missing one
    // would leave the range checked below.
    EXPECT_EQ(disabledButton.g, disabledButton.b);
    EXPECT_GT(disabledButton.g, 60) << "half of the disabled tint over red";
    EXPECT_LT(disabledButton.g, 140);
}

// No mask is added, so the ScrollRect alone has to clip. The content is larger than the window and
// would light all of it; the viewport of 100 x 100 centred in 200 x 200 leaves columns and rows 50
// to 150.
TEST_F(DrawingTest, AScrollViewDrawsNothingOutsideItsViewport) {
    Open(200, 200);
    GameObject* view = Box(nullptr, {0.5f, 0.5f}, {100, 100}, {0, 0, 0, 0});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Box(view, {0.5f, 0.5f}, {300, 300}, kGreen);
    scroll->SetContent(content->GetComponent<RectTransform>());
    Box(content, {0.5f, 0.5f}, {300, 20}, kRed);  // deeper down: clipped as well
    Draw();
    ExpectCovers(50, 50, 150, 150, "the viewport's 100 x 100");
    // The strip covers rows 90 to 110, so its colour at the first visible column shows that the
    // nested box is clipped there and not dropped.
    EXPECT_EQ(At(50, 100), (Rgba{255, 0, 0, 255}));
}

TEST_F(DrawingTest, TextStaysInsideItsRectangleAndDrawsCjkGlyphs) {
    Open(300, 200);
    GameObject* box = Box(nullptr, {0.5f, 0.5f}, {120, 40}, {0, 0, 0, 0});
    auto* text = box->AddComponent<Text>();
    // Tests both directions of overflow: the first word is wider than the 120 pixels at this size,
    // and the remaining words need more lines than 40 pixels can hold.
    text->text = "WWWWWWWWWWWWWWWWWWWW WWWWWWWWWW WWWWWWWWWW";
    text->fontSize = 40;
    text->color = kWhite;
    Draw();
    auto bounds = LitBounds();
    // Stops here if no text was drawn, since the limits on the right and bottom would say nothing
    // about an empty frame. The box is centred, so its pixels are columns 90 to 210 and rows 80 to
    // 120.
    ASSERT_GE(bounds[0], 0) << "the text draws";
    EXPECT_GE(bounds[0], 90);
    EXPECT_GE(bounds[1], 80);
    EXPECT_LE(bounds[2], 210);
    EXPECT_LE(bounds[3], 120);

    // Two different ideographs draw different pixels; missing glyphs would draw one box twice.
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    std::vector<std::vector<uint8_t>> frames;
    for (const char* s : {"中", "国", "\xee\x80\x80" /* U+E000, a private-use character */}) {
        text->text = s;
        Draw();
        EXPECT_GT(LitCount(), 20u) << s;
        // Each Draw overwrites the pixels, so the frame has to be copied to be compared after the
        // loop.
        frames.push_back(pixels);
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[0], frames[2]) << "the ideograph is not the missing-glyph box";
    // Asks the font file itself, since different pixels alone do not prove that the character has
    // a glyph. The ASSERT ends the test if the font cannot be opened, before the null pointer
    // reaches the calls below.
    TTF_Font* font = TTF_OpenFont(FontLibrary::FindSystemFont().c_str(), 20);
    ASSERT_TRUE(font) << "the system's font: " << FontLibrary::FindSystemFont();
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x4E2D)) << "the font has 中";
    TTF_CloseFont(font);
}

TEST_F(DrawingTest, TextLiesWhereItsAlignmentSays) {
    struct Case {
        TextAnchor alignment;
        bool left, right, top, bottom;  // which edges of the rectangle the text's pixels keep to
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, true, false, true, false},
        {TextAnchor::MiddleCenter, false, false, false, false},
        {TextAnchor::LowerRight, false, true, false, true},
    };
    Open(300, 200);
    GameObject* box = Box(nullptr, {0.5f, 0.5f}, {200, 100}, {0, 0, 0, 0});  // x 50..250, y 50..150
    auto* text = box->AddComponent<Text>();
    // The string is short enough that it cannot touch both sides of the 200-pixel rectangle, so
    // each edge flag can be tested both ways.
    text->text = "Ab";
    text->fontSize = 20;
    for (const Case& c : cases) {
        text->alignment = c.alignment;
        Draw();
        auto b = LitBounds();
        SCOPED_TRACE(static_cast<int>(c.alignment));
        ASSERT_GE(b[0], 50);
        // An edge counts as kept when the pixels come within 10 of it, which leaves room for the
        // blank space around glyphs. Comparing with the flag also fails a text that touches an
        // edge it should not.
        EXPECT_EQ(b[0] < 60, c.left);
        EXPECT_EQ(b[2] > 240, c.right);
        EXPECT_EQ(b[1] < 60, c.top);
        EXPECT_EQ(b[3] > 140, c.bottom);
        if (!c.left && !c.right) {
            EXPECT_NEAR((b[0] + b[2]) / 2, 150, 6) << "centred";
        }
        if (!c.top && !c.bottom) {
            // The vertical margin is wider than the horizontal one because a line keeps room for
            // descenders, and these two letters have none, so their pixels sit above the centre of
            // the line.
            EXPECT_NEAR((b[1] + b[3]) / 2, 100, 8) << "centred";
        }
    }
}

// Follows the text cache through three stages: repeated frames, a new colour and a new string.
// Only the new string may cost another rasterisation.
TEST_F(DrawingTest, UnchangedTextsAreRasterisedOnce) {
    Open(200, 100);
    GameObject* box = Box(nullptr, {0.5f, 0.5f}, {200, 50}, {0, 0, 0, 0});
    auto* text = box->AddComponent<Text>();
    text->text = "加载中 50%";
    Draw();
    Draw();
    Draw();
    EXPECT_EQ(sdl->texts().rasterised(), 1u);
    text->color = kRed;
    Draw();
    EXPECT_EQ(sdl->texts().rasterised(), 1u) << "the colour is applied when drawing";
    bool onlyRed = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            onlyRed = onlyRed && At(x, y).g == 0 && At(x, y).b == 0;
    EXPECT_TRUE(onlyRed);
    text->text = "加载中 60%";
    Draw();
    EXPECT_EQ(sdl->texts().rasterised(), 2u);
    EXPECT_EQ(sdl->texts().size(), 1u) << "the old string is dropped once it is not drawn";
}

TEST_F(DrawingTest, ATextureUnloadedBetweenLayoutAndDrawingIsSkipped) {
    // The GUI pass runs after the layout and before the frame is drawn.
    struct Unloader : Component {
        std::function<void()> unload;
        void OnGUI() override {
            // OnGUI runs in each frame, so the callback is taken out and cleared before it is
            // called. It runs once, and later frames find it empty.
            if (unload) std::exchange(unload, nullptr)();
        }
    };
    Open(100, 100);
    Sprite* sprite = MakeSprite(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; });
    GameObject* box = Box(nullptr, {0.5f, 0.5f}, {50, 50}, kWhite);
    box->GetComponent<Image>()->SetSprite(sprite);
    // A radial fill draws through a mesh, the other path that reads the texture.
    GameObject* fan = Box(nullptr, {0.5f, 0.5f}, {50, 50}, kWhite);
    fan->GetComponent<Image>()->SetSprite(sprite);
    fan->GetComponent<Image>()->type = Image::Type::Filled;
    fan->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
    fan->GetComponent<Image>()->SetFillAmount(0.3f);
    Draw();
    EXPECT_EQ(LitCount(), 2500u);
    // The component is added after the first Draw, so that frame still has its texture. The sprite
    // above was the last one made, which puts its texture at the back of the fixture's list.
    canvasObject->AddComponent<Unloader>()->unload = [&] { textures.back().reset(); };
    box->GetComponent<Image>()->color = {1, 1, 1, 0.9f};  // a changed frame, so it is drawn
    Draw();
    EXPECT_EQ(LitCount(), 0u);
    Draw();
    EXPECT_EQ(LitCount(), 0u) << "and the sprites without texture draw nothing after it";
}

// Combines a missing font, a texture without an image and one good box in the same frames. The
// failures may neither stop the frame nor fill the log.
TEST_F(DrawingTest, BadInputDrawsNothingAndSaysSoOnce) {
    // Has to exist before Open, so that messages about the font are caught however early they are
    // logged.
    LogCapture log;
    Open(100, 100, "/nonexistent/font.ttf");
    auto broken = std::make_unique<Texture2D>(0, 0);
    const uint8_t garbage[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(broken->LoadImage(garbage));
    // The sprite and its texture are locals that the image only points to, so both must live until
    // the last Draw.
    Sprite sprite(broken.get(), {0, 0, 16, 16}, {0.5f, 0.5f});
    sprite.SetName("broken");
    Box(nullptr, {0.5f, 0.5f}, {50, 50}, kWhite)->GetComponent<Image>()->SetSprite(&sprite);
    // Two labels drawn in two frames give four chances to complain about the font, yet one message
    // is allowed for all of them.
    for (const char* s : {"one", "two"}) {
        GameObject* label = Box(nullptr, {0.5f, 0.5f}, {100, 20}, {0, 0, 0, 0});
        label->AddComponent<Text>()->text = s;
    }
    Box(nullptr, {0.1f, 0.1f}, {10, 10}, kRed);
    Draw();
    Draw();
    EXPECT_EQ(LitCount(), 100u) << "only the plain red box draws";
    EXPECT_EQ(log.Count("sprite 'broken' has no usable texture"), 1u);
    EXPECT_EQ(log.Count("texts are not drawn"), 1u);
    EXPECT_EQ(display->framesShown(), 2u) << "the frames go on";
}

}  // namespace
}  // namespace hall::engine
