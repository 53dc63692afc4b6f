// Every text of every language laid out in the label that shows it during
// play, with the window's own layout code and fonts: nothing may be cut off
// or shrink below the size a phone held sideways still shows readably.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/widgets.h"
#include "lang/language_pack.h"
#include "os/sdl/text_cache.h"
#include "scenes/gameplay.h"
#include "shell/shell_fixture.h"
#include "table/game_manager.h"

namespace {

// Sizes are canvas units at 1280x720, where one unit is one pixel.
constexpr int kPlayFloor = 18;     // read during play: hint bar, seats, pot, buttons, tutorial
constexpr int kCaptionFloor = 16;  // secondary captions

// Answers in the language the latest LanguagePack::Create call selected, so the same ID gives
// another text once the test loop moves on.
std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}
std::string F(const std::string& id, const std::string& a, const std::string& b = "") {
    return LanguagePack::Format(T(id), a, b);
}

// One label and what it can show. The texts are a function, not a stored list, because the slot
// table is built once while the language changes between rounds; each call fetches them afresh.
struct Slot {
    const char* path;  // the label's node in the table scene
    int floor;
    // The texts it shows in the current language, each with a name for the message.
    std::function<std::vector<std::pair<std::string, std::string>>()> texts;
};

std::vector<std::pair<std::string, std::string>> Ids(const std::vector<std::string>& ids) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& id : ids) out.emplace_back(id, T(id));
    return out;
}

// The table is built on the first call and shared by later ones, so it must hold no translated
// text itself: T and F run only inside the lambdas.
const std::vector<Slot>& Slots() {
    // The longest bot name, a long name list and stacks of six digits.
    static const std::string name = "Matthew";
    static const std::string chips = "100000";
    static const std::vector<Slot> slots = {
        {"HUD/Hint/Text", kPlayFloor,
         [] {
             std::vector<std::pair<std::string, std::string>> out;
             for (int n : {2, 3, 4, 10, 11, 13, 14, 15, 16, 18, 19, 21}) {
                 const std::string id = "HINT_ID_" + std::to_string(n);
                 out.emplace_back(id, T(id));
             }
             for (const char* id :
                  {"TID_LINE_SMALLBLIND", "TID_LINE_BIGBLIND", "TID_LINE_CHECK", "TID_LINE_CALL",
                   "TID_LINE_BET", "TID_LINE_RAISETO", "TID_LINE_ALLIN", "TID_LINE_FOLD",
                   "TID_LINE_WINS", "TID_LINE_WINS_SIDE", "TID_LINE_RETURNED"}) {
                 out.emplace_back(id, F(id, name, chips));
             }
             // Three winners need two steps: "Matthew, Florian" goes in as the first argument and
             // Sylvie as the second, then the finished list becomes the first argument of the
             // split line.
             const std::string three = F("TID_LIST_AND", name + ", Florian", "Sylvie");
             out.emplace_back("TID_LINE_SPLIT", F("TID_LINE_SPLIT", three, chips));
             // A side pot's settlement: the winner and the side pot's winner on one line.
             out.emplace_back("TID_LINE_WINS + TID_LINE_WINS_SIDE",
                              F("TID_LINE_WINS", name, chips) + " \u00b7 " +
                                  F("TID_LINE_WINS_SIDE", "Florian", chips));
             for (int r = 0; r <= 9; ++r) {
                 const std::string id = "TID_RANKING_" + std::to_string(r);
                 out.emplace_back(id, T(id));
             }
             return out;
         }},
        {"Table/Seats/1/Action/Text", kPlayFloor,
         [] {
             return Ids({"TID_PILL_SMALLBLIND", "TID_PILL_BIGBLIND", "TID_PILL_CHECK",
                         "TID_PILL_CALL", "TID_PILL_BET", "TID_PILL_RAISETO", "TID_PILL_ALLIN",
                         "TID_PILL_FOLD"});
         }},
        {"Table/Seats/1/Nameplate/Name", kPlayFloor,
         [] {
             std::vector<std::pair<std::string, std::string>> out;
             // The names come from the running game manager; without one the list stays empty and
             // this label has nothing to measure.
             if (GameManager::instance != nullptr) {
                 for (const std::string& bot : GameManager::instance->botNames)
                     out.emplace_back("bot name", bot);
             }
             return out;
         }},
        {"Table/Seats/1/Nameplate/Chips", kPlayFloor,
         [] {
             return std::vector<std::pair<std::string, std::string>>{{"TID_ALLIN", T("TID_ALLIN")},
                                                                     {"stack", "100000000"}};
         }},
        {"Table/Seats/0/Nameplate/Chips", kPlayFloor,
         [] {
             return std::vector<std::pair<std::string, std::string>>{{"TID_ALLIN", T("TID_ALLIN")},
                                                                     {"stack", "100000000"}};
         }},
        {"Table/Pot/Amount", kPlayFloor,
         [] {
             return std::vector<std::pair<std::string, std::string>>{{"pot", "900000000"}};
         }},
        {"Table/Pot/Layers", kCaptionFloor,
         [] {
             // The main pot's amount is passed second, as in the side pot texts, with the first
             // argument left empty. The three parts are joined into one text, so the label has to
             // hold them together.
             const std::string text = F("TID_MAINPOT", "", "40000") + "   " +
                                      F("TID_SIDEPOT", "1", "30000") + "   " +
                                      F("TID_SIDEPOT", "2", "20000");
             return std::vector<std::pair<std::string, std::string>>{
                 {"TID_MAINPOT + 2 x TID_SIDEPOT", text}};
         }},
        {"HUD/Controls/Fold/Label", kPlayFloor, [] { return Ids({"TID_FOLD"}); }},
        {"HUD/Controls/Call/Label", kPlayFloor,
         [] {
             // A call shows its amount on a second line, so this label has to fit in height as
             // well as in width; check and all-in carry no amount.
             return std::vector<std::pair<std::string, std::string>>{
                 {"TID_CHECK", T("TID_CHECK")},
                 {"TID_ALLIN", T("TID_ALLIN")},
                 {"TID_CALL", T("TID_CALL") + "\n" + chips}};
         }},
        {"HUD/Controls/Raise/Button/Label", kPlayFloor,
         [] {
             return std::vector<std::pair<std::string, std::string>>{
                 {"TID_BET", T("TID_BET") + "\n" + chips},
                 {"TID_RAISETO", T("TID_RAISETO") + "\n" + chips},
                 {"TID_ALLIN", T("TID_ALLIN")}};
         }},
    };
    return slots;
}

// The app is built before SetUp and destroyed after TearDown, so the scene and its labels exist
// for the whole test. The font cache has a shorter life, which must lie between TTF_Init and
// TTF_Quit.
struct TextFitTest : ::testing::Test {
    shelltest::FreshApp app;
    std::unique_ptr<eng::TextCache> fonts;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        fonts = std::make_unique<eng::TextCache>(nullptr,
                                                 std::string(ACEHIGH_TEST_ASSET_DIR) + "/fonts");
        const auto bytes = eng::Resources::LoadBytes("gameTexts");
        ASSERT_TRUE(bytes.has_value());
        // This call hands over the pack's contents; the test's later calls pass none and change
        // only the language index.
        LanguagePack::Create(*bytes, 0, "default");
        RegisterGameplayScene(app->engine());
        app->engine().LoadScene("Gameplay");
        // Check finds labels by their path in the scene, so the test may start only once the hint
        // label exists.
        ASSERT_TRUE(app->RunUntil([&] { return app->Find("HUD/Hint/Text") != nullptr; }, 2));
    }
    void TearDown() override {
        // The cache goes first: fonts must be closed while SDL_ttf is still running.
        fonts.reset();
        TTF_Quit();
        LanguagePack::Reset();
    }

    // Lays text out in the label at path; an empty string when it fits at floor or more.
    std::string Check(const std::string& path, const std::string& what, const std::string& text,
                      int floor) {
        // A missing node or text component is returned as a problem rather than dereferenced, so a
        // renamed label fails the test with its path.
        eng::Node* node = app->Find(path);
        if (node == nullptr) return "no label " + path;
        auto* label = node->GetComponent<eng::Text>();
        if (label == nullptr) return "no label " + path;
        // The label belongs to the live scene, so its own text is kept and put back once the
        // measuring is done.
        const std::string before = label->text();
        label->SetText(text);
        const eng::Rect r = node->WorldRect();
        // Measure gets the text through the label, so it has to run after SetText and before the
        // old text returns.
        const eng::TextCache::Measured m = fonts->Measure(*label, r.w, r.h, 1);
        label->SetText(before);
        // Two separate conditions: with a floor of 18, a text that fits at size 16 is reported as
        // "shrinks to 16", while one that does not fit is reported as cut, whatever its size.
        if (m.fits && m.fontSize >= floor) return "";
        return what + " in " + path + (m.fits ? " shrinks to " : " is cut at ") +
               std::to_string(m.fontSize) + " (" + std::to_string(m.width) + "x" +
               std::to_string(m.height) + " in " + std::to_string(static_cast<int>(r.w)) + "x" +
               std::to_string(static_cast<int>(r.h)) + ", floor " + std::to_string(floor) +
               "): \"" + text + "\"";
    }
};

// ASSERT guards only the fonts, without which no measurement counts. A text that does not fit is
// recorded with EXPECT and the loops go on, so one run lists the problems of all eight languages.
TEST_F(TextFitTest, EveryTableTextFitsItsLabelInEveryLanguage) {
    ASSERT_TRUE(fonts->fontsOk());
    for (int language = 0; language < 8; ++language) {
        LanguagePack::Create({}, language, "default");
        const std::string lang = T("TID_LANGUAGE_NAME");
        for (const Slot& slot : Slots()) {
            for (const auto& [what, text] : slot.texts()) {
                const std::string problem = Check(slot.path, what, text, slot.floor);
                EXPECT_TRUE(problem.empty()) << lang << ": " << problem;
            }
        }
        // Tutorial pages: title, text and buttons of each page.
        for (int page = 0; page <= 10; ++page) {
            // Page 3, for example, gives the path Tutorial/3/Frame/Title and the ID
            // TID_TUT_TITLE_3. Every page needs all five labels, since a missing one counts as a
            // problem.
            const std::string at = "Tutorial/" + std::to_string(page) + "/Frame/";
            const std::string n = std::to_string(page);
            for (const auto& [path, id] : std::vector<std::pair<std::string, std::string>>{
                     {at + "Title", "TID_TUT_TITLE_" + n},
                     {at + "Text", "TID_TUT_TEXT_" + n},
                     {at + "SKIP/Label", "TID_SKIP"},
                     {at + "HELP/Label", "TID_HELP"},
                     {at + "OK/Label", "TID_OK"}}) {
                const std::string problem = Check(path, id, T(id), kPlayFloor);
                EXPECT_TRUE(problem.empty()) << lang << ": " << problem;
            }
        }
    }
}

}  // namespace
