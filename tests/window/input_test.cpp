/*
 * Pushes made-up SDL events at a real SdlApp on SDL's dummy drivers and checks what the game side
 * receives. Events wait in SDL's queue until Frame() runs the app once, so a check is only
 * meaningful after a frame. Results are read back from the fixture: recorded keys and app events,
 * the click count and the text field. Positions are in window pixels or window fractions, so the
 * conversion to canvas units is tested too.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "os/sdl/sdl_app.h"

namespace eng {
namespace {

// Remembers keys, text and app events as the game sees them.
class Recorder : public Component {
public:
    std::vector<Key> keys;
    std::vector<std::string> events;
    void Update() override {
        // Only the keys listed here are seen. A key missing from this list could be reported by
        // mistake without any test noticing.
        for (Key k : {Key::Back, Key::Enter, Key::Backspace, Key::Left, Key::Right, Key::Up,
                      Key::Down, Key::Space, Key::F, Key::C, Key::R, Key::H, Key::P}) {
            if (Input::GetKeyDown(k)) keys.push_back(k);
        }
    }
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { events.push_back("quit"); }
};

// A 4:3 offscreen window: the canvas is 1280x960 shown at 0.8 scale.
struct InputTest : ::testing::Test {
    std::unique_ptr<SdlApp> app;
    Recorder* rec = nullptr;
    int clicks = 0;
    InputField* field = nullptr;

    void SetUp() override {
        // SDL reads these when the app initialises it, so they must be set before SdlApp is built.
        // The final 1 overrides values already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlApp::Config config;
        config.width = 1024;
        config.height = 768;
        config.assetDir = ACEHIGH_TEST_ASSET_DIR;
        app = std::make_unique<SdlApp>(config);
        ASSERT_TRUE(app->ok()) << app->error();
        // The builder fills rec and field with pointers to components the scene owns, so they are
        // usable only while this scene is loaded.
        app->engine().RegisterScene("input", [this](Node& root) {
            rec = root.CreateChild("Recorder")->AddComponent<Recorder>();
            Node* corner = root.CreateChild("Corner");
            corner->Place({1, 1}, {1, 1}, {0, 0}, {100, 100});  // canvas 1180..1280 x 860..960
            corner->AddComponent<Image>();
            corner->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            Node* f = root.CreateChild("Field");
            f->Place({0, 0}, {0, 0}, {0, 0}, {400, 80});
            field = f->AddComponent<InputField>();
        });
        app->engine().LoadScene("input");
        Frame();
    }
    void Frame() { app->Frame(1.f / 60, false); }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives touch positions as fractions of the window, not pixels. Down and up share one
    // finger id, which makes them a single touch.
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyDown(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    }
    // Press and release get a frame each, so the scene sees the button or finger down before it
    // sees it lifted.
    void Tap(SDL_Event down, SDL_Event up) {
        Push(down);
        Frame();
        Push(up);
        Frame();
    }
};

TEST_F(InputTest, MouseAndFingerReachTheCanvasThroughTheScale) {
    Tap(Mouse(SDL_MOUSEBUTTONDOWN, 980, 740),
        Mouse(SDL_MOUSEBUTTONUP, 980, 740));  // canvas 1225, 925
    EXPECT_EQ(clicks, 1);
    Tap(Mouse(SDL_MOUSEBUTTONDOWN, 900, 740),
        Mouse(SDL_MOUSEBUTTONUP, 900, 740));  // canvas 1125: left of it
    EXPECT_EQ(clicks, 1);
    // Window pixel 1000, 760 divided by 0.8 is canvas 1250, 950, inside the corner button.
    Tap(Finger(SDL_FINGERDOWN, 1000.f / 1024, 760.f / 768),
        Finger(SDL_FINGERUP, 1000.f / 1024, 760.f / 768));
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, KeysMapToTheGamesKeys) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, Key::Back},  {SDLK_AC_BACK, Key::Back},
        {SDLK_RETURN, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_LEFT, Key::Left},    {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},        {SDLK_DOWN, Key::Down},
        {SDLK_SPACE, Key::Space},  {SDLK_f, Key::F},
        {SDLK_c, Key::C},          {SDLK_r, Key::R},
        {SDLK_h, Key::H},          {SDLK_p, Key::P},
    };
    // Comparing the whole vector also catches a key reported twice or together with another. No
    // key-up is sent between cases, so Escape followed by AC_BACK must still give Back both times.
    for (const Case& c : cases) {
        rec->keys.clear();
        Push(KeyDown(c.sdl));
        Frame();
        EXPECT_EQ(rec->keys, std::vector<Key>{c.key}) << SDL_GetKeyName(c.sdl);
    }
    rec->keys.clear();
    Push(KeyDown(SDLK_q));
    Frame();
    EXPECT_TRUE(rec->keys.empty());
}

TEST_F(InputTest, TextGoesToTheFocusedFieldOnlyAndLettersAreNotShortcutsThere) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "x", sizeof text.text.text);
    Push(text);
    Frame();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(SDL_IsTextInputActive());

    // Window 100, 30 is canvas 125, 37.5, inside the 400x80 field.
    Tap(Mouse(SDL_MOUSEBUTTONDOWN, 100, 30), Mouse(SDL_MOUSEBUTTONUP, 100, 30));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(SDL_IsTextInputActive());  // on a phone, the on-screen keyboard
    SDL_strlcpy(text.text.text, "Fé", sizeof text.text.text);
    Push(text);
    rec->keys.clear();
    // Typing a letter produces both a text event and a key event; while the field has focus only
    // the text may count.
    Push(KeyDown(SDLK_f));
    Frame();
    EXPECT_EQ(field->text(), "Fé");
    EXPECT_TRUE(rec->keys.empty());
    Push(KeyDown(SDLK_RETURN));
    Frame();
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputTest, AppEventsBecomePauseFocusAndQuit) {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Push(e);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    // SDL_Event is a union, so it is cleared before another member is filled. Reuse works because
    // SDL_PushEvent copies the event.
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    e = {};
    e.type = SDL_QUIT;
    Push(e);
    // All five events are handled in this one frame, so their order is checked as well.
    Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit"}));
    EXPECT_FALSE(app->engine().running());
}

}  // namespace
}  // namespace eng
