#include <gtest/gtest.h>

#include "scenes/loading.h"
#include "scenes/menu.h"
#include "scenes/startup.h"
#include "scenes/ui_kit.h"
#include "shell/menu_root.h"
#include "shell_fixture.h"

namespace {

// Every control of a screen fits the canvas and is big enough for a thumb;
// every text is readable on a phone.
void ExpectThumbFriendly(const eng::Node& root, eng::Vec2 canvas) {
    std::vector<eng::Button*> buttons;
    root.GetComponentsInChildren(buttons, true);
    for (const eng::Button* b : buttons) {
        const eng::Rect r = b->node().WorldRect();
        EXPECT_GE(r.h, 48) << b->node().path();
        EXPECT_GE(r.w, 48) << b->node().path();
        EXPECT_GE(r.x, 0) << b->node().path();
        EXPECT_GE(r.y, 0) << b->node().path();
        EXPECT_LE(r.x + r.w, canvas.x) << b->node().path();
        EXPECT_LE(r.y + r.h, canvas.y) << b->node().path();
    }
    std::vector<eng::Text*> texts;
    root.GetComponentsInChildren(texts, true);
    for (const eng::Text* t : texts) EXPECT_GE(t->fontSize, ui::kSmallFont) << t->node().path();
}

TEST(UiKitTest, ScreensFitTheCanvasWithThumbSizedControls) {
    for (eng::Vec2 canvas : {eng::Vec2{1280, 720}, eng::Vec2{1560, 720}, eng::Vec2{1280, 960}}) {
        SCOPED_TRACE(testing::Message() << canvas.x << "x" << canvas.y);
        eng::HeadlessApp::Options o;
        o.canvas = canvas;
        shelltest::FreshApp app(o);
        eng::Engine& e = app->engine();
        RegisterStartupScene(e);
        RegisterMenuScene(e);
        RegisterLoadingScene(e);
        e.RegisterScene("PauseOnly", [](eng::Node& root) { ui::BuildPausePanel(root); });
        for (const char* scene : {"Startup", "Menu", "Loading", "PauseOnly"}) {
            SCOPED_TRACE(scene);
            e.LoadScene(scene);
            app->Frames(1);
            ExpectThumbFriendly(e.sceneRoot(), canvas);
        }
    }
}

TEST(UiKitTest, ButtonsClickThroughTheMenuRootAndShowTheirTranslatedLabel) {
    shelltest::FreshApp app;
    int pressed = 0;
    app->engine().RegisterScene("Buttons", [&pressed](eng::Node& root) {
        AddAudioManager(root);
        GenericPanel* panel = ui::ScreenPanel(root, "Screen");
        ui::TextButton(panel->node(), "Go", "TID_PLAY", ui::ButtonStyle::Green, ui::kButtonSize, [&pressed] { ++pressed; });
        ui::AddMenuRoot(root, panel)->DefaultClip = shelltest::FakeClip("click");
    });
    app->engine().LoadScene("Buttons");
    app->Frames(2);
    EXPECT_EQ(shelltest::TextOf(*app, "Screen/Go/Label"), "TID_PLAY") << "no pack loaded: the ID shows";
    ASSERT_TRUE(app->Tap("Screen/Go"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(app->audio().played().back(), "click");
}

}  // namespace
