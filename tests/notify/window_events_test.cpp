// App events from the SDL window reach the reminder component: the phone's
// background and foreground, and on the desktop minimising, hiding,
// restoring and closing the window.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine.h"
#include "notify/local_notification.h"
#include "os/desktop_notifier.h"
#include "os/sdl/sdl_app.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the requests the component makes of the platform's service.
struct RecordingService : eng::NotificationService {
    std::vector<std::string> calls;
    bool available() const override { return true; }
    void Schedule(int id, std::int64_t delayMs, std::int64_t repeatMs, const std::string&,
                  const std::string&) override {
        calls.push_back("schedule " + std::to_string(id) + " " + std::to_string(delayMs) + " " +
                        std::to_string(repeatMs));
    }
    void Cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    void ClearShown() override { calls.push_back("clear"); }
};

struct WindowEventsTest : ::testing::Test {
    RecordingService service;
    std::unique_ptr<eng::SdlApp> app;

    void SetUp() override {
        // No render driver is named: trying the accelerated ones first makes
        // SDL hide and show the new window, as it does for the game.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("SDL_RENDER_DRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::SdlApp::Config config;
        config.width = 640;
        config.height = 360;
        config.assetDir = ACEHIGH_TEST_ASSET_DIR;
        app = std::make_unique<eng::SdlApp>(config);
        ASSERT_TRUE(app->ok()) << app->error();
        app->engine().RegisterScene("s", [](eng::Node& root) {
            root.CreateChild("X");
            EnsureLocalNotification();
        });
        app->engine().LoadScene("s");
        Frame();
        EXPECT_THAT(service.calls, ElementsAre("cancel 100", "clear"));
        service.calls.clear();
    }
    void Frame() { app->Frame(1.f / 60, false); }
    static void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    }
    static void App(SDL_EventType type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowEventsTest, MinimisingOrHidingPausesOnceAndRestoringResumes) {
    const std::string leave = "schedule 100 86400000 0";
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_HIDDEN);  // the same absence, not a second one
    Frame();
    EXPECT_THAT(service.calls, ElementsAre(leave));
    service.calls.clear();
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_SHOWN);
    Frame();
    EXPECT_THAT(service.calls, ElementsAre("cancel 100", "clear"));
    service.calls.clear();
    Window(SDL_WINDOWEVENT_EXPOSED);  // a redraw is no return
    Frame();
    EXPECT_THAT(service.calls, IsEmpty());

    App(SDL_APP_WILLENTERBACKGROUND);
    Frame();
    App(SDL_APP_DIDENTERFOREGROUND);
    Frame();
    EXPECT_THAT(service.calls, ElementsAre(leave, "cancel 100", "clear"));
}

TEST_F(WindowEventsTest, ClosingTheWindowSchedulesTheReminder) {
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    App(SDL_QUIT);
    Frame();
    EXPECT_THAT(service.calls, ElementsAre("schedule 100 86400000 0", "schedule 100 86400000 0"));
    EXPECT_FALSE(app->engine().running());
}

}  // namespace
