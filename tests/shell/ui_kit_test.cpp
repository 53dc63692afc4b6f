/*
 * Loads the game's screens in a headless app and checks their layout from node rectangles and
 * estimated text widths instead of rendered pixels. ExpectThumbFriendly walks the buttons and
 * texts below a scene root and hands each non-empty text on to ExpectClearOfNeighbours, which
 * compares it with its siblings through DrawnRect and Overlap. The first test runs this over
 * canvases, languages and scenes, then repeats some menu screens once StoreAHandAndAMatch has
 * given them data. The second test taps a button and checks its callback, label and click sound.
 */
#include "scenes/ui_kit.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "scenes/loading.h"
#include "scenes/menu.h"
#include "scenes/startup.h"
#include "scenes/table_panels.h"
#include "shell/menu_root.h"
#include "shell/popup.h"
#include "shell_fixture.h"
#include "table/hand_history.h"
#include "table/match_snapshot.h"

namespace {

// A full table's hand with long names and big stacks, played to a showdown,
// for the history and replay screens; and a match to continue.
void StoreAHandAndAMatch() {
    HandRecord h;
    h.seatCount = 9;
    h.dealer = 8;
    h.bigBlind = 200;
    for (int s = 0; s < 9; ++s) {
        // Seat s holds cards 4s and 4s+1, so seat 8 ends at 33 and the board below can start at 36
        // without dealing a card twice. Start and end stacks are equal because no chips move in
        // this hand.
        h.seats.push_back({s,
                           s == 0 ? "Bartholomeus" : "Matthew" + std::to_string(s),
                           9999999,
                           9999999,
                           {4 * s, 4 * s + 1},
                           s == 0 ? 0 : 40,
                           HandRecord::kNoClass});
    }
    // All amounts are zero, which agrees with the zero payouts and unchanged stacks.
    // HandHistory::Load leaves out a record whose actions do not give its payouts, and the screens
    // would then have nothing to show.
    for (int s = 0; s < 9; ++s) h.events.push_back({s, 0, 0, false});
    // Seat -1 marks a new street rather than a player's action; streets 1 to 3 bring out the five
    // board cards.
    for (int street = 1; street < 4; ++street) h.events.push_back({-1, street, 0, false});
    h.board = {36, 37, 38, 39, 40};
    h.payouts.assign(9, 0);
    // Append numbers the record it is given, so one hand appended repeatedly becomes twelve
    // entries, enough to give the history list some length.
    for (int i = 0; i < 12; ++i) HandHistory::Append(h);
    MatchSnapshot m;
    // Six of the nine seats are in play with 10000 each, matching numPlayers and startingChips
    // below. Seat 0 is the human, marked by bot -1.
    for (int s = 0; s < 9; ++s)
        m.seats.push_back({s < 6, s < 6 ? "Anne" : "", 0, s < 6 ? 10000 : 0, s == 0 ? -1 : s});
    m.numPlayers = 6;
    m.startingChips = 10000;
    m.bigBlind = 200;
    m.bots = {1, 2, 3};
    m.Save();
}

// Width of a line of text in the game's font, estimated per code point: an
// average glyph of DejaVu Sans is a little over half the font size wide, a
// bold one more. Generous, so a label that passes does not spill.
float EstimatedWidth(const std::string& line, int fontSize, bool bold) {
    int glyphs = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so an accented letter
    // of two bytes is one glyph. The cast keeps the test independent of whether char is signed.
    for (const char c : line) glyphs += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return static_cast<float>(glyphs) * static_cast<float>(fontSize) * (bold ? 0.6f : 0.55f);
}

bool UnderScrollView(const eng::Node& n) {
    // The walk starts at the node itself, so a node that carries the ScrollRect counts as being
    // under it.
    for (const eng::Node* p = &n; p != nullptr; p = p->parent()) {
        if (p->GetComponent<eng::ScrollRect>() != nullptr) return true;
    }
    return false;
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    // Rectangles must intrude by more than one unit on both axes. With a spanning 0 to 100, a
    // neighbour starting at 99 passes and one starting at 98 overlaps, so shared edges and
    // rounding raise no failure.
    return a.x + 1 < b.x + b.w && b.x + 1 < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
}

// The part of a label's box its text covers, by its alignment, at its first size.
eng::Rect DrawnRect(const eng::Text& t) {
    eng::Rect r = t.node().WorldRect();
    // Wrapped text may fill any line of its box, so the whole box counts as covered.
    if (t.wrap) return r;
    float widest = 0;
    const std::string text = t.plainText();
    // The bound is <= so that an empty last line is visited too; the loop ends because the final
    // line sets start to size + 1.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        widest =
            std::max(widest, EstimatedWidth(text.substr(start, end - start), t.fontSize, t.bold));
        start = end + 1;
    }
    // Text wider than its box is cut to the box here; ExpectThumbFriendly checks the spill
    // separately.
    const float w = std::min(r.w, widest);
    // Only x and width are narrowed; the height stays that of the box. For a box at x 100, 300
    // wide, with 120 of text, left alignment keeps x at 100, right gives 280 and centred gives
    // 190.
    switch (t.alignment) {
        case eng::Align::TopLeft:
        case eng::Align::Left:
        case eng::Align::BottomLeft:
            break;
        case eng::Align::TopRight:
        case eng::Align::Right:
        case eng::Align::BottomRight:
            r.x += r.w - w;
            break;
        default:
            r.x += (r.w - w) / 2;
            break;
    }
    r.w = w;
    return r;
}

bool HasPicture(const eng::Node& n) {
    if (n.GetComponent<eng::Image>() != nullptr) return true;
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        // Inactive children are skipped with everything below them. The node's own active flag is
        // not looked at, so the caller tests it first.
        if (n.child(i)->activeSelf() && HasPicture(*n.child(i))) return true;
    }
    return false;
}

// A label's text runs into no picture or text beside it (backgrounds that
// fill the parent aside).
void ExpectClearOfNeighbours(const eng::Text& t) {
    const eng::Node* parent = t.node().parent();
    if (parent == nullptr || t.plainText().empty()) return;
    const eng::Rect mine = DrawnRect(t);
    const eng::Rect whole = parent->WorldRect();
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        const eng::Node& s = *parent->child(i);
        if (&s == &t.node() || !s.activeSelf()) continue;
        eng::Rect theirs = s.WorldRect();
        // In a 400 by 100 parent, a sibling covering 32000 square units or more is taken as a
        // background and skipped.
        if (theirs.w * theirs.h >= 0.8f * whole.w * whole.h) continue;
        // A sibling label is reduced to its drawn part, so two boxes may overlap as long as their
        // texts do not. Other siblings count with their full rectangle, and only if they show a
        // picture somewhere.
        if (const auto* other = s.GetComponent<eng::Text>()) {
            if (other->plainText().empty()) continue;
            theirs = DrawnRect(*other);
        } else if (!HasPicture(s)) {
            continue;
        }
        EXPECT_FALSE(Overlap(mine, theirs))
            << t.node().path() << " \"" << t.plainText() << "\" runs into " << s.path();
    }
}

// Every control of a screen fits the canvas, is big enough for a thumb and
// overlaps no other control beside it; every text is readable on a phone and
// fits its box at the smallest size it may shrink to.
void ExpectThumbFriendly(const eng::Node& root, eng::Vec2 canvas) {
    std::vector<eng::Button*> buttons;
    root.GetComponentsInChildren(buttons, false);
    for (const eng::Button* b : buttons) {
        const eng::Rect r = b->node().WorldRect();
        EXPECT_GE(r.h, 48) << b->node().path();
        EXPECT_GE(r.w, 48) << b->node().path();
        // Scrolled content may lie outside the canvas, so only the size of its buttons is checked.
        if (UnderScrollView(b->node())) continue;
        EXPECT_GE(r.x, 0) << b->node().path();
        EXPECT_GE(r.y, 0) << b->node().path();
        EXPECT_LE(r.x + r.w, canvas.x) << b->node().path();
        EXPECT_LE(r.y + r.h, canvas.y) << b->node().path();
        for (const eng::Button* other : buttons) {
            // Only siblings are compared, so a button inside another panel that covers this one is
            // not reported.
            if (other != b && other->node().parent() == b->node().parent()) {
                EXPECT_FALSE(Overlap(r, other->node().WorldRect()))
                    << b->node().path() << " / " << other->node().path();
            }
        }
    }
    std::vector<eng::Text*> texts;
    root.GetComponentsInChildren(texts, false);
    for (const eng::Text* t : texts) {
        const std::string& path = t->node().path();
        EXPECT_GE(t->fontSize, ui::kSmallFont) << path;
        const std::string text = t->plainText();
        if (text.empty()) continue;
        const eng::Rect r = t->node().WorldRect();
        // A minFontSize of 0 means the text does not shrink. Otherwise the smaller size is used:
        // 24 for a minimum of 24 and a font of 36, but 36 for a minimum of 40.
        const int size = t->minFontSize > 0 ? std::min(t->minFontSize, t->fontSize) : t->fontSize;
        if (t->wrap) {
            EXPECT_LE(ui::WrappedTextHeight(text, r.w, size), r.h + 1) << path << ": " << text;
        } else {
            float widest = 0;
            int lines = 0;
            for (std::size_t start = 0; start <= text.size(); ++lines) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                widest = std::max(widest,
                                  EstimatedWidth(text.substr(start, end - start), size, t->bold));
                start = end + 1;
            }
            EXPECT_LE(widest, r.w + 1) << path << ": " << text << " at " << size;
            // A line is taken as 1.15 times the font size high, so two lines at size 30 need 69
            // units, less the one unit of tolerance.
            EXPECT_LE(1.15f * static_cast<float>(size * lines), r.h + 1) << path << ": " << text;
        }
        ExpectClearOfNeighbours(*t);
        // This comes after the neighbour check, so labels in a scroll view are still tested
        // against their siblings and only skip the canvas bounds.
        if (UnderScrollView(t->node())) continue;
        EXPECT_GE(r.x, -1) << path;
        EXPECT_GE(r.y, -1) << path;
        EXPECT_LE(r.x + r.w, canvas.x + 1) << path;
        EXPECT_LE(r.y + r.h, canvas.y + 1) << path;
    }
}

// Every screen of the start-up, menu, loading and pause, in every language, at
// 4:3, 16:9, 19.5:9 and 21:9.
TEST(UiKitTest, ScreensFitTheCanvasWithThumbSizedControls) {
    for (eng::Vec2 canvas :
         {eng::Vec2{1280, 960}, eng::Vec2{1280, 720}, eng::Vec2{1560, 720}, eng::Vec2{1680, 720}}) {
        for (int language = 0; language < 8; ++language) {
            SCOPED_TRACE(testing::Message()
                         << canvas.x << "x" << canvas.y << " language " << language);
            eng::HeadlessApp::Options o;
            o.canvas = canvas;
            shelltest::FreshApp app(o);
            // The current panel is process-wide and this loop builds many apps within one test, so
            // it is cleared on each turn; otherwise it could still point at a panel of the
            // previous app.
            GenericPanel::SetCurrentPanel(nullptr);
            const auto bytes = eng::Resources::LoadBytes("gameTexts");
            ASSERT_TRUE(bytes.has_value());
            // The pack has to exist before the scenes load, or the labels would show their IDs and
            // the widths of the translations would go unmeasured.
            LanguagePack::Create(*bytes, language, "default");
            eng::Engine& e = app->engine();
            RegisterStartupScene(e);
            RegisterMenuScene(e);
            RegisterLoadingScene(e);
            e.RegisterScene("PauseOnly",
                            [](eng::Node& root) { ui::BuildPausePanel(root)->SetActive(true); });
            for (const char* scene : {"Startup", "Loading", "PauseOnly"}) {
                SCOPED_TRACE(scene);
                e.LoadScene(scene);
                app->Frames(1);
                ExpectThumbFriendly(e.sceneRoot(), canvas);
            }
            // The label gets a real message because ExpectThumbFriendly checks nothing but the
            // font size of an empty text.
            e.RegisterScene("PopupOnly", [](eng::Node& root) {
                ui::BuildPopup(root)->Label->SetText(
                    LanguagePack::GetTranslatedString("TID_SURE_RESET", "default"));
                root.child("Popup")->SetActive(true);
            });
            e.LoadScene("PopupOnly");
            app->Frames(1);
            ExpectThumbFriendly(e.sceneRoot(), canvas);
            for (const std::string& panel : MenuPanelNames()) {
                SCOPED_TRACE(panel);
                // The panel is chosen before the load, since the menu scene opens on it while
                // being built.
                OpenMenuOnPanel(panel);
                e.LoadScene("Menu");
                app->Frames(6);
                ExpectThumbFriendly(e.sceneRoot(), canvas);
                // Then the same screens with hands to list and replay, and a match to continue.
                if (panel == MenuPanelNames().back() && !eng::Prefs::HasKey(MatchSnapshot::kKey)) {
                    StoreAHandAndAMatch();
                    for (const char* again : {"Main", "History", "Replay"}) {
                        SCOPED_TRACE(again);
                        OpenMenuOnPanel(again);
                        e.LoadScene("Menu");
                        app->Frames(6);
                        ExpectThumbFriendly(e.sceneRoot(), canvas);
                    }
                }
            }
        }
    }
}

TEST(UiKitTest, ButtonsClickThroughTheMenuRootAndShowTheirTranslatedLabel) {
    // No LanguagePack is created here; the label check relies on none being left over from the
    // test above, which sets one process-wide.
    shelltest::FreshApp app;
    int pressed = 0;
    app->engine().RegisterScene("Buttons", [&pressed](eng::Node& root) {
        AddAudioManager(root);
        GenericPanel* panel = ui::ScreenPanel(root, "Screen");
        ui::TextButton(panel->node(), "Go", "TID_PLAY", ui::ButtonStyle::Green, ui::kButtonSize,
                       [&pressed] { ++pressed; });
        // The button is given no sound of its own, so the click heard below has to come from the
        // menu root's DefaultClip.
        ui::AddMenuRoot(root, panel)->DefaultClip = shelltest::FakeClip("click");
    });
    app->engine().LoadScene("Buttons");
    app->Frames(2);
    EXPECT_EQ(shelltest::TextOf(*app, "Screen/Go/Label"), "TID_PLAY")
        << "no pack loaded: the ID shows";
    // A failed tap ends the test here, before the list of played sounds is read.
    ASSERT_TRUE(app->Tap("Screen/Go"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(app->audio().played().back(), "click");
}

}  // namespace
