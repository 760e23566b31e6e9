// The window's input as SDL reports it (events pushed through SDL's dummy video driver), and
// the window's life: close, minimise, focus, resize.
#include <SDL.h>

#include <cstdlib>

#include "display/DisplayTestSupport.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"

namespace hall::engine {
namespace {

// Records what reaches the scripts' side of a component.
class Recorder : public Component {
  public:
    // This button is drawn in every test of the fixture, in window pixels x 10 to 90 and y 10 to
    // 30. Clicks in that area go to it.
    void OnGUI() override {
        if (Engine::Current().gui().Button({10, 10, 80, 20}, "Press")) ++guiPresses;
    }
    void OnApplicationQuit() override { ++quits; }
    void OnApplicationFocus(bool focus) override { focusChanges.push_back(focus); }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    int guiPresses = 0;
    int quits = 0;
    std::vector<bool> focusChanges, pauses;
};

class DisplayInputTest : public ::testing::Test {
  protected:
    // The driver is chosen before the display opens, because SDL reads the variable when its video
    // part starts. Screen and window get the same size, so a box anchored at (0.5, 0.5) sits at
    // pixel (200, 150).
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine.screen().width = 400;
        engine.screen().height = 300;
        SdlDisplay::Options options;
        options.width = 400;
        options.height = 300;
        std::string error;
        auto backend = SdlDisplay::Open(options, error);
        ASSERT_TRUE(backend) << error;
        // The display takes over the backend two lines below, so the plain pointer is taken first.
        // It borrows the backend and stays valid only while the display holds it.
        sdl = backend.get();
        display = DisplaySystem::Current();
        display->SetBackend(std::move(backend));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        recorder = canvasObject->AddComponent<Recorder>();
        events = EventSystem::Current();
    }

    // Both anchors are the same point, so the size delta is the box's actual size. Anchor y counts
    // upwards while window y counts downwards: anchor (0, 1) is the top left corner.
    GameObject* Box(Vector2 anchor, Vector2 size) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetParent(canvasObject->transform(), false);
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetSizeDelta(size);
        go->AddComponent<Image>();
        return go;
    }

    // SDL_Event is a union, and the type decides which member is read, so motion and button events
    // fill different parts. Motion carries the left button's held mask whether or not a press came
    // before it.
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window, not pixels: (0.5, 0.5) is pixel (200,
    // 150) here. Down and up share one finger id, so they form a single touch.
    static void Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    // Only the key press is sent, with no release, and only the key code is filled in, so handling
    // must go by the code and not by the scancode.
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
    static void TypeText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a small fixed buffer. The copy always ends with a zero byte
        // and cuts what doesn't fit, so keep test strings short.
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    // Input is read at the end of a frame and handled at the start of the next.
    void Frames(int n = 2) { engine.RunFrames(n); }

    Engine engine;
    std::shared_ptr<DisplaySystem> display;
    SdlDisplay* sdl = nullptr;
    GameObject* canvasObject = nullptr;
    Recorder* recorder = nullptr;
    std::shared_ptr<EventSystem> events;
};

TEST_F(DisplayInputTest, MouseAndTouchClickAButton) {
    auto* button = Box({0.5f, 0.5f}, {100, 50})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    Mouse(SDL_MOUSEBUTTONUP, 200, 150);
    Frames();
    EXPECT_EQ(clicks, 1);
    // This point lies on the recorder's GUI button too. The count may rise by only one below, and
    // that one belongs to the tap.
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 20);  // outside the button
    Mouse(SDL_MOUSEBUTTONUP, 20, 20);
    Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 0.5f, 0.5f);
    Frames();
    EXPECT_EQ(clicks, 2) << "a tap is a click";
}

TEST_F(DisplayInputTest, DragAndWheelMoveAScrollView) {
    GameObject* view = Box({0.5f, 0.5f}, {100, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = GameObject::Create("Content")->AddComponent<RectTransform>();
    content->gameObject()->transform()->SetParent(view->transform(), false);
    // Content of 400 in a view of 100 leaves 300 to scroll, enough for the 50 pixels of the drag.
    content->SetSizeDelta({100, 400});
    content->SetAnchorMin({0.5f, 0.5f});
    content->SetAnchorMax({0.5f, 0.5f});
    content->gameObject()->AddComponent<Image>();
    scroll->SetContent(content);
    scroll->horizontal = false;
    // Starts from the end of the range that leaves the content room to come down. UI y grows
    // upwards, so following the pointer down lowers the content's y.
    scroll->SetVerticalNormalizedPosition(0);
    Frames(1);
    float before = content->anchoredPosition().y;
    // Dragged downwards (window rows grow downwards): the content follows the pointer down.
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    for (int y = 160; y <= 200; y += 10)
        Mouse(SDL_MOUSEMOTION, 200, y);
    Mouse(SDL_MOUSEBUTTONUP, 200, 200);
    Frames();
    float dragged = content->anchoredPosition().y;
    EXPECT_LT(dragged, before) << "the drag moved the content";
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    // Newer SDL 2 releases report the wheel as a fraction as well as in whole steps. Both fields
    // are set, so either reading gives one step down. The event is given no position, so the
    // pointer's last place decides what scrolls.
    wheel.wheel.preciseY = -1;
    SDL_PushEvent(&wheel);
    Frames();
    EXPECT_NE(content->anchoredPosition().y, dragged) << "the wheel turned over the view scrolls it";
}

TEST_F(DisplayInputTest, TypingReachesTheSelectedInputField) {
    GameObject* box = Box({0.5f, 0.5f}, {200, 40});
    auto* field = box->AddComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string text) { ended.push_back(text); });
    Frames(1);
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    Mouse(SDL_MOUSEBUTTONUP, 200, 150);
    Frames();
    // Typed text goes to the selected object, so the rest of the test means nothing unless the
    // click selected the field.
    ASSERT_EQ(events->currentSelectedGameObject(), box);
    TypeText("你好");
    TypeText("ab");
    // Text and keys must be handled in the order they were pushed: the two backspaces remove "b"
    // and "a" and leave the two Chinese characters. Handled ahead of the text, they would leave
    // "ab" in place.
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    Frames();
    EXPECT_EQ(field->text(), "你好");
    // The last character takes three bytes in UTF-8. Removing a single byte would leave broken
    // text behind.
    Key(SDLK_BACKSPACE);
    Key(SDLK_RETURN);
    Frames();
    EXPECT_EQ(field->text(), "你") << "a backspace takes a whole character";
    EXPECT_EQ(ended, (std::vector<std::string>{"你"})) << "enter ends the edit";

    auto* button = Box({0.5f, 0.2f}, {100, 40})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button is selected directly, with no click, so the only thing that can raise the count
    // is the enter key.
    events->SetSelectedGameObject(button->gameObject());
    Key(SDLK_RETURN);
    Frames();
    EXPECT_EQ(clicks, 1) << "enter submits the selected button";
}

TEST_F(DisplayInputTest, ClicksOnTheGuiGoToTheGuiNotTheUiBelow) {
    auto* button = Box({0, 1}, {200, 100})->AddComponent<Button>();  // under the GUI button
    int uiClicks = 0;
    button->onClick.AddListener([&] { ++uiClicks; });
    Frames(1);
    // The point (20, 15) is inside both the GUI button and the UI button beneath it. One click
    // must count once for the GUI and not at all for the UI.
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 15);
    Mouse(SDL_MOUSEBUTTONUP, 20, 15);
    Frames();
    EXPECT_EQ(recorder->guiPresses, 1);
    EXPECT_EQ(uiClicks, 0);
    ASSERT_FALSE(display->drawList().items.empty());
}

TEST_F(DisplayInputTest, TheMouseDragsGuiWindowsAndScrollsGuiScrollViews) {
    struct Console : Component {
        engine::Rect window{50, 50, 200, 150};
        Vector2 scroll;
        void OnGUI() override {
            Gui& gui = Engine::Current().gui();
            // The window's rectangle and the scroll position are fed back on each pass; without
            // storing the results, a drag or a scroll would be lost after one frame.
            window = gui.Window(
                1, window,
                [&](int) {
                    gui.DragWindow({0, 0, 200, Gui::kTitleHeight});
                    scroll = gui.BeginScrollView(scroll, 80, 400);
                    for (int i = 0; i < 20; ++i)
                        gui.LayoutLabel("row " + std::to_string(i));
                    gui.EndScrollView();
                },
                "Console");
        }
    };
    auto* console = canvasObject->AddComponent<Console>();
    Frames(1);
    // The title strip starts at y 50, so y 60 is on it. The pointer travels by (50, 50), which
    // takes the corner from (50, 50) to (100, 100).
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);  // on the title strip
    Mouse(SDL_MOUSEMOTION, 150, 110);
    Mouse(SDL_MOUSEBUTTONUP, 150, 110);
    Frames();
    EXPECT_EQ(console->window.x, 100);
    EXPECT_EQ(console->window.y, 100);
    // The window is at (100, 100) by now. Below a title of 20, the view of 80 covers y 120 to 200,
    // so the pointer is over it.
    Mouse(SDL_MOUSEMOTION, 150, 150);  // over the scroll view, no button
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    SDL_PushEvent(&wheel);
    Frames();
    EXPECT_GT(console->scroll.y, 0) << "turning the wheel down scrolls down";
}

TEST_F(DisplayInputTest, TheWindowsLifeReachesTheScripts) {
    Frames(1);
    uint64_t shown = display->framesShown();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frames();
    // Comparing whole lists also proves that each change arrives once, in order, with no repeats.
    EXPECT_EQ(recorder->focusChanges, (std::vector<bool>{false}));
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true}));
    // Read after the minimising has been handled, since frames before that may still be shown.
    shown = display->framesShown();
    Frames(3);
    EXPECT_EQ(display->framesShown(), shown) << "a minimised window draws nothing";
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames();
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(recorder->focusChanges, (std::vector<bool>{false, true}));
    EXPECT_GT(display->framesShown(), shown);

    // An unchanged screen is not drawn again until the window needs it.
    Frames(2);
    uint64_t drawn = sdl->framesDrawn();
    Frames(3);
    EXPECT_EQ(sdl->framesDrawn(), drawn);
    // The window asks for its content again although nothing on the screen changed, which must
    // cost exactly one more drawing.
    Window(SDL_WINDOWEVENT_EXPOSED);
    Frames(2);
    EXPECT_EQ(sdl->framesDrawn(), drawn + 1);

    // The resize goes through SDL itself instead of a pushed event, so the engine's screen size
    // must follow what the window reports.
    SDL_SetWindowSize(sdl->window(), 320, 200);
    Frames();
    EXPECT_EQ(engine.screen().width, 320);
    EXPECT_EQ(engine.screen().height, 200);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One frame is enough here: the quit takes effect when the event is read at the frame's end,
    // without waiting for the next frame.
    Frames(1);
    EXPECT_TRUE(engine.QuitRequested()) << "closing the window quits";
    EXPECT_EQ(recorder->quits, 1);
}

}  // namespace
}  // namespace hall::engine
