/*
 * These tests draw small scenes with the real SDL application, without a screen, and compare
 * pixels with what the layout should give. Draw opens an app of a given size, registers and loads
 * a scene made by the caller's function, runs one frame and reads the screenshot back. Check then
 * tests single pixels, while Count measures areas where exact pixels depend on the font. The last
 * test keeps its app open over several frames and looks at the number of frames drawn, not at a
 * picture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets.h"
#include "os/sdl/sdl_app.h"
#include "png.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A position in window pixels, the colour expected there from 0 to 255, and the text shown when it
// does not match.
struct Probe {
    int x, y;
    int r, g, b;
    const char* what;
};

// Places a child by its offset from the parent's top-left corner, so nested boxes take coordinates
// relative to their parent. With no sprite set, the image is a plain rectangle of the colour.
Node* Box(Node& parent, const std::string& name, Rect r, Color c) {
    Node* n = parent.CreateChild(name);
    n->Place({0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
    n->AddComponent<Image>()->color = c;
    return n;
}

// An offscreen window (SDL's dummy video driver, software renderer).
struct DrawingTest : ::testing::Test {
    fs::path shot;
    void SetUp() override {
        // SDL looks at these when it starts, so they are set before an app is made. The process id
        // in the file name keeps test processes running side by side from overwriting each other's
        // picture.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        shot = fs::temp_directory_path() / ("acehigh-drawing-" + std::to_string(getpid()) + ".png");
    }
    void TearDown() override {
        // The error code form does not throw when a test has written no picture.
        std::error_code ec;
        fs::remove(shot, ec);
    }
    // Draws one frame of the scene into a window of this size and reads it back.
    Picture Draw(int w, int h, const std::function<void(Engine&, Node&)>& build) {
        SdlApp::Config config;
        config.width = w;
        config.height = h;
        config.assetDir = ACEHIGH_TEST_ASSET_DIR;
        config.screenshot = shot.string();
        // A time of 0 makes the screenshot due at the first frame, so the single Frame call below
        // is enough to produce the file.
        config.screenshotAt = 0;
        SdlApp app(config);
        EXPECT_TRUE(app.ok()) << app.error();
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // picture. The empty picture makes the caller's ok() check fail instead.
        if (!app.ok()) return {};
        Engine& e = app.engine();
        e.RegisterScene("probe", [&](Node& root) { build(e, root); });
        e.LoadScene("probe");
        app.Frame(1.f / 60, true);
        return ReadPng(shot.string());
    }
    // The tolerance of 3 allows for rounding in blending: half of 255 is 127.5, which may come out
    // as 127 or 128. A picture that could not be read ends the check before a pixel is fetched.
    static void Check(const Picture& pic, const Probe& p) {
        ASSERT_TRUE(pic.ok());
        const std::uint32_t px = pic.at(p.x, p.y);
        EXPECT_NEAR(Red(px), p.r, 3) << p.what;
        EXPECT_NEAR(Green(px), p.g, 3) << p.what;
        EXPECT_NEAR(Blue(px), p.b, 3) << p.what;
    }
};

// At 1280x720 the canvas has scale 1 and no offset, so the units given to the boxes are also the
// pixels given to the probes.
TEST_F(DrawingTest, GroupsClippingFillsTintsAndOrder) {
    const Picture pic = Draw(1280, 720, [](Engine& e, Node& root) {
        Box(root, "Red", {0, 0, 100, 100}, {1, 0, 0, 1});

        Node* group = root.CreateChild("Group");
        group->Stretch();
        // The box itself is opaque; the group alone halves it, so green 255 over black becomes
        // about 128.
        group->AddComponent<CanvasGroup>()->alpha = 0.5f;
        Box(*group, "Green", {200, 0, 100, 100}, {0, 1, 0, 1});

        Node* clip = root.CreateChild("Clip");
        clip->Place({0, 0}, {0, 0}, {400, 0}, {100, 100});
        clip->clipChildren = true;
        // The box would cover x 350 to 550, but its parent shows just 400 to 500. Probes at 375
        // and 525 must stay black and the one at 450 must be blue.
        Box(*clip, "Wide", {-50, 0, 200, 100}, {0, 0, 1, 1});

        Node* outer = root.CreateChild("Outer");
        outer->Place({0, 0}, {0, 0}, {600, 0}, {100, 100});
        outer->clipChildren = true;
        Node* inner = outer->CreateChild("Inner");
        inner->Place({0, 0}, {0, 0}, {50, 0}, {100, 100});
        inner->clipChildren = true;
        // The outer clip covers x 600 to 700 and the inner one 650 to 750, while the box reaches
        // from 550 to 850. Only the overlap, 650 to 700, may show; an inner clip that replaced the
        // outer one would also light the probe at 725.
        Box(*inner, "Both", {-100, 0, 300, 100}, {1, 1, 0, 1});

        Box(root, "Under", {800, 0, 100, 100}, {1, 1, 0, 1});
        // Both boxes fill the same place, so the colour tells the order: magenta if the persistent
        // root is drawn last, yellow if the scene is.
        Box(e.persistentRoot(), "Survivor", {800, 0, 100, 100}, {1, 0, 1, 1});

        Node* half = Box(root, "Half", {0, 200, 100, 100}, Color::White());
        half->GetComponent<Image>()->type = Image::Type::Filled;
        half->GetComponent<Image>()->fillOrigin = 1;  // from the right
        // Half of a 100 unit box filled from the right leaves x 0 to 50 empty, hence the probes at
        // 25 and 75.
        half->GetComponent<Image>()->SetFill(0.5f);

        Node* radial = Box(root, "Radial", {200, 200, 100, 100}, Color::White());
        auto* img = radial->GetComponent<Image>();
        img->sprite = Resources::Load("UI/white");
        img->type = Image::Type::Filled;
        img->fillMethod = Image::FillMethod::Radial360;
        img->fillOrigin = 2;  // clockwise from the top
        // The centre is at 250, 250. A quarter turn clockwise from the top covers the top-right
        // part, so 275, 225 is lit, while 275, 275 and 225, 225 belong to later quarters.
        img->SetFill(0.25f);

        Node* button = Box(root, "Button", {400, 200, 100, 100}, Color::White());
        // The button's normal colour is multiplied into the white image: 255 * 0.5 gives about
        // 128.
        button->AddComponent<Button>()->colors.normal = Color{0.5f, 0.5f, 0.5f, 1};

        Node* hidden = Box(root, "Hidden", {600, 200, 100, 100}, Color::White());
        hidden->SetActive(false);
    });
    const Probe probes[] = {
        {50, 50, 255, 0, 0, "plain rectangle"},
        {250, 50, 0, 128, 0, "half-opaque group"},
        {375, 50, 0, 0, 0, "left of a clipping parent"},
        {450, 50, 0, 0, 255, "inside a clipping parent"},
        {525, 50, 0, 0, 0, "right of a clipping parent"},
        {625, 50, 0, 0, 0, "outside the inner of two clips"},
        {675, 50, 255, 255, 0, "inside both clips"},
        {725, 50, 0, 0, 0, "outside the outer of two clips"},
        {850, 50, 255, 0, 255, "survivors drawn over the scene"},
        {25, 250, 0, 0, 0, "empty half of a fill from the right"},
        {75, 250, 255, 255, 255, "filled half"},
        {275, 225, 255, 255, 255, "first quarter of a radial fill"},
        {225, 225, 0, 0, 0, "last quarter of a radial fill, not reached"},
        {275, 275, 0, 0, 0, "second quarter of a radial fill, not reached"},
        {450, 250, 128, 128, 128, "button tint"},
        {650, 250, 0, 0, 0, "hidden node"},
    };
    for (const Probe& p : probes) Check(pic, p);
}

// The default white tint leaves the sprite's own colours as they are.
Node* PictureBox(Node& parent, const std::string& name, Rect r, SpriteRef sprite,
                 Color c = Color::White()) {
    Node* n = Box(parent, name, r, c);
    n->GetComponent<Image>()->sprite = std::move(sprite);
    return n;
}

// Opaque pictures are copied without blending, yet still fade with their
// group; transparent ones keep blending where they are clear.
TEST_F(DrawingTest, OpaquePicturesCopyAndTransparentOnesBlend) {
    bool flagsRight = false;
    const Picture pic = Draw(1280, 720, [&](Engine&, Node& root) {
        const SpriteRef white = Resources::Load("UI/white");
        const std::vector<SpriteRef> faces = Resources::LoadDeck("Deck/0");
        const SpriteRef room = Resources::Load("BG/0");
        // The order of the terms matters: each sprite is tested for null before its flags are
        // read, and the deck's size before its first face is used. The result is kept outside the
        // lambda and checked once the frame is drawn.
        flagsRight = white && white->opaque && white->solid && room && !room->solid &&
                     room->opaque && faces.size() == 52 && !faces[0]->opaque;
        // A red ground under everything makes blending visible: where a picture is clear, or
        // faded, red comes through.
        Box(root, "Red", {0, 0, 1280, 720}, {1, 0, 0, 1});
        PictureBox(root, "White", {0, 0, 100, 100}, white);
        Node* group = root.CreateChild("Half");
        group->Stretch();
        group->AddComponent<CanvasGroup>()->alpha = 0.5f;
        // Half white over red gives 255 in red and about 128 in green and blue. A plain copy that
        // ignored the group would give pure white.
        PictureBox(*group, "FadedWhite", {200, 0, 100, 100}, white);
        if (faces.size() == 52) PictureBox(root, "Face", {400, 0, 84, 118}, faces[0]);
        Box(root, "Opaque fill", {600, 0, 100, 100}, {0, 0, 1, 1});
    });
    EXPECT_TRUE(flagsRight) << "opacity and one colour of UI/white, BG/0 and a deck face";
    ASSERT_TRUE(pic.ok());
    // The face is 84x118 at 400, 0, so its middle is 442, 59. Green tells paper from ground, since
    // the red ground has none.
    EXPECT_GT(Green(pic.at(442, 59)), 200)
        << "middle of a card face is its paper, not the red below";
    const Probe probes[] = {
        {50, 50, 255, 255, 255, "opaque picture"},
        {250, 50, 255, 128, 128, "opaque picture in a half-opaque group"},
        {400, 0, 255, 0, 0, "clear corner of a card face"},
        {650, 50, 0, 0, 255, "opaque fill"},
    };
    for (const Probe& p : probes) Check(pic, p);
}

// Pixels in a canvas rectangle (1280x720 window: one pixel a unit) that pass a test.
int Count(const Picture& pic, Rect r, bool (*pass)(std::uint32_t)) {
    // The right and bottom edges are left out, so a rectangle of width 130 at x 0 tests columns 0
    // to 129 and neighbouring rectangles share no pixel.
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
            n += pass(pic.at(x, y)) ? 1 : 0;
    }
    return n;
}
// The high limits pass the solid parts of white letters and leave out their darker, smoothed
// edges.
bool Bright(std::uint32_t p) {
    return Red(p) > 180 && Green(p) > 180 && Blue(p) > 180;
}
bool Reddish(std::uint32_t p) {
    return Red(p) > 180 && Green(p) < 80 && Blue(p) < 80;
}
// Meant for a black ground: the three channels are added, so faint edges of letters count too.
// Grey 40 sums to 120 and fails, grey 41 sums to 123 and passes.
bool Lit(std::uint32_t p) {
    return Red(p) + Green(p) + Blue(p) > 120;
}

// Returns the text component so that the caller can change alignment, wrapping or smallest size
// before the frame is drawn.
Text* Label(Node& root, const std::string& name, Rect r, const std::string& text, int size) {
    Node* n = root.CreateChild(name);
    n->Place({0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
    auto* t = n->AddComponent<Text>(text, size);
    return t;
}

TEST_F(DrawingTest, LabelsShowTheirRunsWrapAndShrinkIntoTheirRects) {
    const Picture pic = Draw(1280, 720, [](Engine&, Node& root) {
        Label(root, "Runs", {0, 0, 500, 60},
              "<color=#ff0000ff>Red</color> <b>white</b> <i>text</i>", 40)
            ->alignment = Align::Left;
        // Setting a smallest size is what lets this label shrink; the next one has the same text
        // and box but leaves it unset, so the two can be compared.
        Label(root, "Shrunk", {300, 100, 200, 40}, "A label far too long for its little box", 40)
            ->minFontSize = 8;
        Label(root, "Overflowing", {300, 200, 200, 40}, "A label far too long for its little box",
              40);
        Text* wrapped =
            Label(root, "Wrapped", {0, 300, 130, 300}, "one two three four five six", 24);
        wrapped->wrap = true;
        wrapped->alignment = Align::TopLeft;
        Text* faded = Label(root, "Faded", {600, 0, 200, 60}, "Faded", 40);
        faded->color.a = 0;
    });
    ASSERT_TRUE(pic.ok());
    EXPECT_GT(Count(pic, {0, 0, 120, 60}, Reddish), 100) << "the coloured run";
    EXPECT_GT(Count(pic, {100, 0, 400, 60}, Bright), 300) << "the runs in the label's own colour";
    EXPECT_GT(Count(pic, {300, 100, 200, 40}, Lit), 100) << "shrunk text inside its rect";
    // The box spans x 300 to 500; the two strips stop 2 pixels short of it on both sides, which
    // leaves room for smoothed edges.
    EXPECT_EQ(Count(pic, {0, 95, 298, 50}, Lit) + Count(pic, {502, 95, 300, 50}, Lit), 0)
        << "shrunk text beyond its rect";
    EXPECT_GT(Count(pic, {0, 195, 298, 50}, Lit), 50) << "text without shrinking runs over";
    int lines = 0;
    bool inLine = false;
    // Goes down row by row and counts each change from a dark row to a lit one. Lit rows 305 to
    // 325, a gap, then lit rows from 335 on would count as two lines.
    for (int y = 300; y < 600; ++y) {
        const bool lit = Count(pic, {0, static_cast<float>(y), 130, 1}, Lit) > 0;
        if (lit && !inLine) ++lines;
        inLine = lit;
    }
    EXPECT_GE(lines, 3) << "wrapped lines";
    EXPECT_EQ(Count(pic, {131, 300, 400, 300}, Lit), 0) << "wrapped text stays in its width";
    EXPECT_EQ(Count(pic, {600, 0, 200, 60}, Lit), 0) << "a clear label";
}

TEST_F(DrawingTest, OtherAspectRatiosKeepAnchoredViewsOnScreenWithoutStretching) {
    // The corner box is tied to the canvas's far corner and the background is stretched over the
    // canvas, so both follow its size as the window's shape changes.
    auto build = [](Engine&, Node& root) {
        Node* bg = root.CreateChild("Background");
        bg->Stretch();
        bg->AddComponent<Image>()->color = {0, 0, 1, 1};
        Node* corner = root.CreateChild("Corner");
        corner->Place({1, 1}, {1, 1}, {0, 0}, {100, 100});
        corner->AddComponent<Image>()->color = {1, 0, 0, 1};
    };
    struct Case {
        int w, h;
        Probe probe;
    };
    // At 1024x768 the scale is 0.8, so the 100 unit corner covers 80 pixels: 40 in from the edge
    // is red, 120 in is background. At 2520x1080 it covers 150 pixels. At 3000x1000 the canvas is
    // 1680 * 1000 / 720, about 2333 pixels wide, which leaves bars of about 333 on both sides, so
    // x 10 lies in one.
    const Case cases[] = {
        {1024,
         768,
         {1024 - 40, 768 - 40, 255, 0, 0,
          "4:3: the bottom-right corner follows the taller canvas"}},
        {1024,
         768,
         {1024 - 120, 768 - 120, 0, 0, 255, "4:3: a square view stays square (0.8 scale, 80 px)"}},
        {2520,
         1080,
         {2520 - 60, 1080 - 60, 255, 0, 0, "21:9: the corner follows the wider canvas"}},
        {3000, 1000, {10, 500, 0, 0, 0, "beyond 21:9: bars at the sides"}},
        {3000, 1000, {1500, 500, 0, 0, 255, "beyond 21:9: the canvas in the middle"}},
    };
    for (const Case& c : cases) Check(Draw(c.w, c.h, build), c.probe);
}

TEST_F(DrawingTest, AnIdleFrameIsNotRedrawnUntilThePictureChanges) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlApp::Config config;
    config.assetDir = ACEHIGH_TEST_ASSET_DIR;
    SdlApp app(config);
    ASSERT_TRUE(app.ok()) << app.error();
    Image* image = nullptr;
    app.engine().RegisterScene("idle", [&](Node& root) {
        // The pointer is kept so that the test can change the picture later; the scene's node owns
        // the image, so it is good for as long as the scene is loaded.
        image = Box(root, "Box", {0, 0, 100, 100}, Color::White())->GetComponent<Image>();
    });
    app.engine().LoadScene("idle");
    app.Frame(1.f / 60, false);
    const long first = app.framesDrawn();
    EXPECT_EQ(first, 1);
    app.Frame(1.f / 60, false);
    app.Frame(1.f / 60, false);
    EXPECT_EQ(app.framesDrawn(), first);
    image->color = {1, 0, 0, 1};  // no dirty mark: the picture itself tells
    app.Frame(1.f / 60, false);
    EXPECT_EQ(app.framesDrawn(), first + 1);
    // Hiding the node must count as a change too, or the old box would stay on the screen.
    image->node().SetActive(false);
    app.Frame(1.f / 60, false);
    EXPECT_EQ(app.framesDrawn(), first + 2);
}

}  // namespace
}  // namespace eng
