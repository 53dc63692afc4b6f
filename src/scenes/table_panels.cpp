/*
 * Builds the node trees of the table's overlay panels (result, help, hints history, tutorial) and
 * of the betting controls. A builder adds the component that runs the panel, creates the pictures,
 * labels and buttons, and stores pointers to them in that component's fields; button callbacks
 * then call back into it through a captured pointer. Help pages are not laid out while they are
 * built: StackLayout does that in LateUpdate, using the same text height estimate that the hints
 * history applies through its fitText callback. In these coordinates y grows downwards, so
 * negative offsets lie above a parent's centre or up from its bottom edge.
 */
#include "scenes/table_panels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/resources.h"
#include "engine/widgets.h"
#include "guide/hints_history.h"
#include "guide/tutorial.h"
#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"
#include "shell/menu_root.h"
#include "tableui/help.h"
#include "tableui/hud.h"
#include "tableui/result.h"

namespace ui {
namespace {

constexpr eng::Vec2 kExampleCard{54, 76};
// Width of the help scroll view and the starting width of its labels; StackLayout later narrows
// the labels by its margins.
constexpr float kHelpWidth = 1100;
constexpr int kHelpTextFont = 24;
constexpr int kHeadingFont = 30;

// Shared by the help and hints history close buttons. Does nothing when no MenuRoot exists.
void GoBack() {
    if (MenuRoot::instance != nullptr) MenuRoot::instance->Back();
}

// Anchors a node to its parent's top edge at a vertical offset, full width
// less the margins.
void TopStrip(eng::Node& n, float y, float height, float margin = 0) {
    n.anchorMin = {0, 0};
    n.anchorMax = {1, 0};
    n.pivot = {0.5f, 0};
    n.anchoredPosition = {0, y};
    // With the anchors spread from 0 to 1, sizeDelta.x is added to the parent's width: a margin of
    // 24 in an 1100 wide parent gives 1100 - 48 = 1052.
    n.sizeDelta = {-2 * margin, height};
}

// The height of 40 is a placeholder. Setting wrap is what makes StackLayout measure the text and
// replace it.
eng::Text* Paragraph(eng::Node& parent, const std::string& name, const std::string& tid,
                     int fontSize) {
    eng::Text* t = Label(parent, name, tid, fontSize, {kHelpWidth, 40});
    t->wrap = true;
    t->alignment = eng::Align::TopLeft;
    t->minFontSize = 0;
    return t;
}

// An empty tid makes a plain label without a language key, for headings whose words are set later
// through a pointer the caller keeps.
eng::Text* Heading(eng::Node& parent, const std::string& name, const std::string& tid) {
    eng::Text* t = tid.empty() ? PlainLabel(parent, name, "", kHeadingFont, {kHelpWidth, 44})
                               : Label(parent, name, tid, kHeadingFont, {kHelpWidth, 44});
    t->bold = true;
    t->color = kTitleColor;
    t->alignment = eng::Align::Left;
    return t;
}

// Stacks the children of a help page from the top, wrapped labels sized to
// their texts, and keeps the page (and the scroll content while the page is
// shown) as tall as its children. Runs again whenever a label's text changes,
// so another language lays itself out too.
class StackLayout : public eng::Component {
public:
    // The node the ScrollRect moves, shared by the three help pages. When null, just the page
    // itself is sized.
    eng::Node* content = nullptr;
    float spacing = 12;
    float margin = 24;

    // Detects changes by summing each label's revision times its position, counted from 1. Three
    // labels at revision 1 give 1 + 2 + 3 = 6; if the middle one goes to 2, the sum becomes 8 and
    // the page is stacked again. Just direct children are looked at, so a text inside a ranking
    // row does not trigger a new layout.
    void LateUpdate() override {
        long signature = 0;
        for (std::size_t i = 0; i < node().childCount(); ++i) {
            if (auto* t = node().child(i)->GetComponent<eng::Text>())
                signature += t->revision() * (long(i) + 1);
        }
        if (signature != signature_) {
            signature_ = signature;
            Stack();
        }
        // Outside the signature check on purpose: switching tabs changes no text, yet the shared
        // content must take the height of the page now shown. The activeSelf test keeps a hidden
        // page from overwriting it.
        if (content != nullptr && node().activeSelf()) content->sizeDelta.y = node().sizeDelta.y;
    }

private:
    // Walks the children in creation order, so that order is the reading order. With a 44 high
    // heading and a paragraph measured at 67, the heading sits at 24, the paragraph at 24 + 44 +
    // 12 = 80, y ends at 159 and the page becomes 183 high.
    void Stack() {
        float y = margin;
        for (std::size_t i = 0; i < node().childCount(); ++i) {
            eng::Node& c = *node().child(i);
            auto* t = c.GetComponent<eng::Text>();
            // A wrapped label starts from 0 because its height is measured below; other children
            // keep the height their builder gave them.
            const float h = t != nullptr && t->wrap ? 0 : c.sizeDelta.y;
            TopStrip(c, y, h, margin);
            // Must follow TopStrip, which sets the width that the measurement reads, and come
            // before y advances by the new height.
            if (t != nullptr && t->wrap) FitTextHeight(*t);
            y += c.sizeDelta.y + spacing;
        }
        node().sizeDelta.y = y + margin;
    }
    long signature_ = -1;
};

// Creates an empty page across the content's full width. The height of 400 holds until the first
// LateUpdate stacks the children.
eng::Node* HelpPage(eng::Node& content, const std::string& name) {
    eng::Node* page = content.CreateChild(name);
    TopStrip(*page, 0, 400);
    page->AddComponent<StackLayout>()->content = &content;
    return page;
}

// Builds ten fixed rows and a closing note. Name labels start empty and go into rankingLabels in
// row order, so the index there equals the row number, as does the number at the end of the
// description key. The card images get no sprite here.
void BuildRankingPage(Help& help, eng::Node& content) {
    eng::Node* page = HelpPage(content, "Rankings");
    help.RankingPanel = page;
    for (int row = 0; row < 10; ++row) {
        eng::Node* r = page->CreateChild(std::to_string(row));
        // The width of 0 is replaced when StackLayout stretches the row; the height of 104 stays,
        // since a row has no text component of its own.
        r->sizeDelta = {0, 104};
        AddPicture(*r, "UI/bet_pill", eng::Color::Hex(0x00000040))->color =
            eng::Color::Hex(0xffffff30);
        eng::Text* name = PlainLabel(*r, "Name", "", kBodyFont, {300, 48});
        name->bold = true;
        name->alignment = eng::Align::Left;
        At(&name->node(), -380, 0);
        help.rankingLabels.push_back(name);
        eng::Node* cards = r->CreateChild("Cards");
        cards->sizeDelta = {5 * 60, kExampleCard.y};
        At(cards, -80, 0);
        for (int c = 0; c < 5; ++c) {
            eng::Node* card = cards->CreateChild(std::to_string(c));
            card->sizeDelta = kExampleCard;
            // Card centres run from -120 to 120 in steps of 60, which leaves 6 between cards 54
            // wide.
            At(card, -120.f + 60.f * static_cast<float>(c), 0);
            card->AddComponent<eng::Image>()->preserveAspect = true;
        }
        eng::Text* desc = Label(*r, "Description", "TID_RANKING_DESC_" + std::to_string(row),
                                kSmallFont, {420, 100});
        desc->wrap = true;
        desc->alignment = eng::Align::Left;
        desc->minFontSize = 16;
        // Measured from the row's centre, the cards end at -80 + 150 = 70 and the description
        // begins at 310 - 210 = 100.
        At(&desc->node(), 310, 0);
    }
    Paragraph(*page, "Note", "TID_RANKING_NOTE", kHelpTextFont);
}

// Alternates headings and paragraphs, which StackLayout shows in this order. The call and bet
// headings have no fixed key; Help receives their pointers so that their words can be set later.
void BuildActionsPage(Help& help, eng::Node& content) {
    eng::Node* page = HelpPage(content, "Actions");
    help.ActionsPanel = page;
    Heading(*page, "FoldTitle", "TID_FOLD");
    Paragraph(*page, "Fold", "TID_ACTIONS_FOLD", kHelpTextFont);
    help.CallText = Heading(*page, "CallTitle", "");
    Paragraph(*page, "CheckCall", "TID_ACTIONS_CHECKCALL", kHelpTextFont);
    help.BetText = Heading(*page, "BetTitle", "");
    Paragraph(*page, "BetRaise", "TID_ACTIONS_BETRAISE", kHelpTextFont);
    Heading(*page, "AllInTitle", "TID_ALLIN");
    Paragraph(*page, "AllIn", "TID_ACTIONS_ALLIN", kHelpTextFont);
    Heading(*page, "TimeTitle", "TID_ACTIONS_TIME_TITLE");
    Paragraph(*page, "Time", "TID_ACTIONS_TIME", kHelpTextFont);
}

void BuildRulesPage(Help& help, eng::Node& content) {
    eng::Node* page = HelpPage(content, "Rules");
    help.RulesPanel = page;
    for (const char* topic :
         {"GOAL", "BLINDS", "DEAL", "ROUNDS", "SHOWDOWN", "SIDEPOTS", "LIMITS", "END"}) {
        // One topic yields two keys: "GOAL" gives TID_RULES_GOAL_TITLE for the heading and
        // TID_RULES_GOAL for the paragraph. A new topic needs both texts in the language pack.
        const std::string id = std::string("TID_RULES_") + topic;
        Heading(*page, std::string(topic) + "_TITLE", id + "_TITLE");
        Paragraph(*page, topic, id, kHelpTextFont);
    }
}

// A tab: the active look beneath, the button on top; Help hides the button
// of the page shown, which uncovers the active look.
eng::Button* Tab(eng::Node& bar, const std::string& name, const std::string& tid, float x,
                 std::function<void()> onClick) {
    eng::Node* active = bar.CreateChild(name + "Active");
    active->sizeDelta = {300, 72};
    At(active, x, 0);
    AddPicture(*active, "UI/tab_active", kTitleColor);
    Label(*active, "Label", tid, kButtonFont, {280, 60})->color = kTitleColor;

    eng::Node* n = bar.CreateChild(name);
    n->sizeDelta = {300, 72};
    At(n, x, 0);
    // The button's picture takes the touches and, being created after the active look at the same
    // spot, covers it.
    AddPicture(*n, "UI/tab", eng::Color::Hex(0x1c2a48ff))->raycastTarget = true;
    Label(*n, "Label", tid, kButtonFont, {280, 60});
    auto* b = n->AddComponent<eng::Button>();
    b->onClick.AddListener([onClick = std::move(onClick)] {
        MenuRoot::Click();
        onClick();
    });
    return b;
}

// Anchors and pivot share the same edge, so the height grows into the screen from the top or from
// the bottom.
eng::Node* Bar(eng::Node& parent, const std::string& name, bool top, float height) {
    eng::Node* n = parent.CreateChild(name);
    n->anchorMin = {0, top ? 0.f : 1.f};
    n->anchorMax = {1, top ? 0.f : 1.f};
    n->pivot = {0.5f, top ? 0.f : 1.f};
    n->sizeDelta = {0, height};
    AddPicture(*n, "UI/white", eng::Color::Black())->color = eng::Color::Hex(0x0c1424e6);
    // Lets the bar take touches itself, so a press between its buttons does not reach the
    // scrolling page beneath.
    n->GetComponent<eng::Image>()->raycastTarget = true;
    return n;
}

}  // namespace

// Estimates the height from character counts, without measuring glyphs or breaking at words. At
// width 1052 and size 24 a glyph counts as 12.48, so 84 fit on a line; 200 characters take 3
// lines, and 3 * 1.3 * 24 + 4 = 97.6 rounds up to 98.
float WrappedTextHeight(const std::string& plainText, float width, int fontSize) {
    // An average glyph is about half the font size wide; lines are 1.3 high.
    const float glyph = 0.52f * static_cast<float>(fontSize);
    // At least one character per line, so a width of zero, or one narrower than a glyph, cannot
    // cause a division by zero below.
    const int perLine = std::max(1, static_cast<int>(width / glyph));
    int lines = 0;
    int run = 0;
    auto endLine = [&] {
        // Rounds up: with 84 per line, 85 characters take 2 lines. The minimum of 1 gives a blank
        // line its height.
        lines += std::max(1, (run + perLine - 1) / perLine);
        run = 0;
    };
    for (std::size_t i = 0; i < plainText.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(plainText[i]);
        if (c == '\n') {
            endLine();
        } else if ((c & 0xc0) != 0x80) {
            ++run;  // one per code point, not per byte
        }
    }
    // Closes the last line, which has no newline after it. Empty text therefore counts as one
    // line, and a trailing newline adds a blank one.
    endLine();
    return std::ceil(static_cast<float>(lines) * 1.3f * static_cast<float>(fontSize) + 4.f);
}

// Changes the height and leaves the width alone. The node must already have its final width, and
// the result holds for the current text and font size, so call it again after either changes.
void FitTextHeight(eng::Text& text) {
    eng::Node& n = text.node();
    n.sizeDelta.y = WrappedTextHeight(text.plainText(), n.size().x, text.fontSize);
}

// The win and lose backgrounds are both built at full size and handed to Result; neither is
// switched off here. The statistics frame and the buttons come later in the child order, so they
// lie over whichever background shows.
Result* BuildResultPanel(eng::Node& parent) {
    GenericPanel* panel = ScreenPanel(parent, "Result");
    eng::Node& n = panel->node();
    auto* result = n.AddComponent<Result>();

    eng::Node* win = n.CreateChild("BgWin");
    win->Stretch();
    Background(*win, "BG/3");
    eng::Node* rays = win->CreateChild("Rays");
    rays->sizeDelta = {560, 560};
    At(rays, 0, -230);
    AddPicture(*rays, "UI/win_0")->color = eng::Color::Hex(0xffffffa0);
    // The sign mirrors the pile: -1 puts GoldLeft at x = -490, 1 puts GoldRight at 490.
    for (float side : {-1.f, 1.f}) {
        eng::Node* gold = win->CreateChild(side < 0 ? "GoldLeft" : "GoldRight");
        gold->sizeDelta = {192, 128};
        At(gold, 490 * side, -250);
        AddPicture(*gold, "UI/gold_pile")->preserveAspect = true;
    }
    At(&Title(*win, "Title", "TID_YOUWIN")->node(), 0, -280);
    At(&Label(*win, "Text", "TID_YOUWIN_TEXT", kBodyFont, {900, 44})->node(), 0, -222);
    result->bgWin = win;

    eng::Node* lose = n.CreateChild("BgLose");
    lose->Stretch();
    Background(*lose, "BG/2");
    Dimmer(*lose)->color = eng::Color::Hex(0x00000060);
    eng::Text* loseTitle = Title(*lose, "Title", "TID_YOULOSE");
    loseTitle->color = eng::Color::Hex(0xe06a5aff);
    At(&loseTitle->node(), 0, -280);
    At(&Label(*lose, "Text", "TID_YOULOSE_TEXT", kBodyFont, {900, 44})->node(), 0, -222);
    result->bgLose = lose;

    eng::Node* box = Frame(n, "Stats", {680, 350});
    At(box, 0, 10);
    const char* captions[5] = {"TID_STAT_SHOWDOWNSPLAYED", "TID_STAT_SHOWDOWNSWON",
                               "TID_STAT_FOLDS", "TID_STAT_ALLINS", "TID_PLAYTIME"};
    // The order of captions fixes the meaning of Result::stats: index 0 is showdowns played and
    // index 4 the play time. Reordering the captions alone would put values beside the wrong
    // words.
    for (std::size_t i = 0; i < 5; ++i) {
        eng::Node* row = box->CreateChild("Row" + std::to_string(i));
        row->sizeDelta = {600, 56};
        // Rows are centred at -124, -62, 0, 62 and 124; at 56 high they leave gaps of 6.
        At(row, 0, -124.f + 62.f * static_cast<float>(i));
        eng::Text* caption = Label(*row, "Caption", captions[i], kBodyFont, {420, 50});
        caption->alignment = eng::Align::Left;
        At(&caption->node(), -90, 0);
        eng::Text* value = PlainLabel(*row, "Value", "0", 32, {200, 50});
        value->bold = true;
        value->color = kTitleColor;
        value->alignment = eng::Align::Right;
        At(&value->node(), 200, 0);
        result->stats[i] = value;
    }

    TextButton(n, "ToMenu", "TID_TOMENU", ButtonStyle::Gray, {320, kButtonHeight},
               [result] { result->ToMenu(); });
    // The button is fetched by the name it was created with, so the two strings must stay equal.
    At(n.child("ToMenu"), -190, 262);
    TextButton(n, "PlayAgain", "TID_PLAYAGAIN", ButtonStyle::Green, {320, kButtonHeight},
               [result] { result->Restart(); });
    At(n.child("PlayAgain"), 190, 262);
    return result;
}

// Creation order is drawing order here: background, scroll view, bars, then the corner buttons on
// top. The Help component is added first because the tab and fold callbacks capture its pointer.
Help* BuildHelpPanel(eng::Node& parent) {
    GenericPanel* panel = ScreenPanel(parent, "Help");
    eng::Node& n = panel->node();
    auto* help = n.AddComponent<Help>();

    eng::Node* bgNode = n.CreateChild("Bg");
    bgNode->Stretch();
    help->bg = AddPicture(*bgNode, "BG/2", eng::Color::Hex(0x141a33ff));
    help->bg->raycastTarget = true;  // the table beneath takes no touches, folded or not

    eng::Node* view = n.CreateChild("Scroll");
    view->anchorMin = {0.5f, 0};
    view->anchorMax = {0.5f, 1};
    // The view is 220 shorter than the screen, which makes room for the two bars of 100 with 20 to
    // spare.
    view->sizeDelta = {kHelpWidth, -220};
    view->anchoredPosition = {0, 0};
    eng::Node* content = view->CreateChild("Content");
    TopStrip(*content, 0, 400);
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content;
    help->scroll = scroll;
    // The three pages lie on top of each other at the top of the same content node, so they are
    // meant to be shown one at a time.
    BuildRankingPage(*help, *content);
    BuildActionsPage(*help, *content);
    BuildRulesPage(*help, *content);

    eng::Node* top = Bar(n, "Top", true, 100);
    At(&Title(*top, "Title", "TID_HELP")->node(), 0, 0);
    help->Top = top;
    eng::Node* bottom = Bar(n, "Bottom", false, 100);
    help->RankingButton =
        Tab(*bottom, "RankingButton", "TID_HELP_RANKINGS", -330, [help] { help->ShowRanking(); });
    help->ActionsButton =
        Tab(*bottom, "ActionsButton", "TID_HELP_ACTIONS", 0, [help] { help->ShowActions(); });
    help->RulesButton =
        Tab(*bottom, "RulesButton", "TID_HELP_RULES", 330, [help] { help->ShowRules(); });
    help->Bottom = bottom;

    IconButton(n, "Back", "UI/icon_back", GoBack, false);
    n.child("Back")->Place({0, 0}, {0, 0}, {12, 6}, kIconButtonSize);
    help->Back = n.child("Back");
    // Stays on screen while the frame is folded away, to bring it back.
    IconButton(n, "FoldFrame", "UI/icon_help", [help] { help->HideHelp(); });
    n.child("FoldFrame")->Place({1, 0}, {1, 0}, {-12, 6}, kIconButtonSize);
    return help;
}

HintsHistory* BuildHintsHistoryPanel(eng::Node& parent) {
    GenericPanel* panel = ScreenPanel(parent, "HintsHistory");
    eng::Node& n = panel->node();
    Dimmer(n);
    eng::Node* box = Frame(n, "Frame", {980, 620});
    At(&Title(*box, "Title", "TID_HINTHISTORY")->node(), 0, -262);
    IconButton(*box, "Close", "UI/icon_close", GoBack, false);
    At(box->child("Close"), 430, -262);

    eng::Node* view = box->CreateChild("Scroll");
    view->sizeDelta = {900, 480};
    At(view, 0, 40);
    eng::Node* content = view->CreateChild("Content");
    TopStrip(*content, 0, 480);
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content;

    eng::Text* text = PlainLabel(*content, "Text", "", kHelpTextFont, {880, 40});
    text->wrap = true;
    text->alignment = eng::Align::TopLeft;
    text->minFontSize = 0;
    // Replaces the label's own width and position: 900 less two margins of 10 leaves 880, starting
    // 8 below the content's top.
    TopStrip(text->node(), 8, 40, 10);

    auto* history = n.AddComponent<HintsHistory>();
    history->text = text;
    history->scroll = scroll;
    // Gives the history a way to resize its text without knowing this layout. The text is measured
    // first, then the content takes its height plus 16, 8 above and 8 below: text 67 high gives
    // content 83 high.
    history->fitText = [content](eng::Text& t) {
        FitTextHeight(t);
        content->sizeDelta.y = t.node().sizeDelta.y + 16;
    };
    return history;
}

// Adds the HUD to the table panel itself instead of making a new panel. Controls, Raise and
// PlayOut are separate nodes so that HUD can show or hide them as groups.
HUD* BuildActionControls(eng::Node& tablePanel) {
    auto* hud = tablePanel.AddComponent<HUD>();
    eng::Node* controls = tablePanel.CreateChild("Controls");
    controls->Stretch();
    hud->buttons = controls;

    const eng::Vec2 size{156, kButtonHeight};
    auto corner = [&](eng::Node& n, float fromRight) {
        // Takes a positive distance from the right edge and keeps the button's size. With buttons
        // 156 wide and gaps of 12, raise sits at 12, call at 180 and fold at 348.
        n.Place({1, 1}, {1, 1}, {-fromRight, -10}, n.sizeDelta);
    };
    // Prepares the caption of a button whose text HUD writes later, and returns it. It relies on
    // the button having a child named "Label" with a text component.
    auto amountLabel = [](eng::Button* b) {
        auto* t = b->node().child("Label")->GetComponent<eng::Text>();
        t->fontSize = 26;
        t->minFontSize = 18;
        // A long word for "raise to" may take two lines over the amount.
        t->wrap = true;
        return t;
    };
    eng::Button* fold = TextButton(*controls, "Fold", "TID_FOLD", ButtonStyle::Red, size,
                                   [hud] { hud->FoldButton(); });
    fold->node().child("Label")->GetComponent<eng::Text>()->minFontSize = 18;
    corner(fold->node(), 12 + 2 * (size.x + 12));
    hud->FoldObj = &fold->node();
    eng::Button* call =
        TextButton(*controls, "Call", "", ButtonStyle::Green, size, [hud] { hud->CallButton(); });
    corner(call->node(), 12 + size.x + 12);
    hud->CallText = amountLabel(call);

    // The raise button and its slider show and hide together.
    eng::Node* raise = controls->CreateChild("Raise");
    raise->Stretch();
    // The shortcut buttons below are children of this node too, so hiding it hides them along with
    // the raise button and the slider.
    hud->RaiseMinObj = raise;
    eng::Button* raiseButton =
        TextButton(*raise, "Button", "", ButtonStyle::Blue, size, [hud] { hud->RaiseMinButton(); });
    corner(raiseButton->node(), 12);
    hud->RaiseMinText = amountLabel(raiseButton);
    // Bottom left, clear of the human's seat, on a dark plate that leaves the
    // handle room at both ends.
    eng::Slider* slider = SliderControl(*raise, "Slider", {364, 64}, 0, 1, 0);
    // The plate reaches 38 past both ends, so it runs from x = 12 to 50 + 364 + 38 = 452, and its
    // lower edge lines up with the buttons at 10 from the bottom.
    slider->node().Place({0, 1}, {0, 1}, {50, -20}, slider->node().sizeDelta);
    eng::Node* plate = slider->node().CreateChild("Plate");
    plate->Stretch(-38, -10, -38, -10);
    // The plate is created after the slider's own parts, so it has to move to the front of the
    // child order to be drawn beneath them.
    plate->SetSiblingIndex(0);
    AddPicture(*plate, "UI/panel", eng::Color::Hex(0x1c2a48f0));
    hud->RaiseSlider = slider;
    // The bet shortcuts over the bottom corners, where even nine seats leave
    // room: the fractions of the pot over the slider's end, the pot and
    // all-in over the raise button.
    // Narrow, so a seat's plate in the corner above never meets them.
    const eng::Vec2 shortcutSize{64, kButtonHeight};
    // The position in this table is the number passed to ShortcutButton and the index into
    // ShortcutObj, so it must follow HUD's numbering and hold at least ShortcutCount entries.
    const struct {
        const char* name;
        const char* tid;
        eng::Vec2 anchor;  // the corner it sits over
        float fromSide;
    } shortcuts[] = {{"HalfPot", "TID_SHORT_HALFPOT", {0, 1}, 12},
                     {"TwoThirdsPot", "TID_SHORT_TWOTHIRDSPOT", {0, 1}, 12 + 64 + 6},
                     {"FullPot", "TID_POT", {1, 1}, 12 + 64 + 6},
                     {"AllIn", "TID_ALLIN", {1, 1}, 12}};
    for (int i = 0; i < HUD::ShortcutCount; ++i) {
        const auto& s = shortcuts[i];
        // The callback copies i. It must not capture s, which refers to a local table that is gone
        // once this function returns.
        eng::Button* b = TextButton(*raise, s.name, s.tid, ButtonStyle::Gray, shortcutSize,
                                    [hud, i] { hud->ShortcutButton(i); });
        auto* label = b->node().child("Label")->GetComponent<eng::Text>();
        label->fontSize = 20;
        label->minFontSize = 16;
        label->wrap = true;
        label->node().Stretch(4, 8, 4, 12);
        // Turns the distance from the side into an offset: HalfPot on the left gets 12, FullPot on
        // the right gets -(12 + 64 + 6) = -82.
        const float x = s.anchor.x == 0 ? s.fromSide : -s.fromSide;
        // One button height plus a gap of 8 above the bottom row.
        b->node().Place(s.anchor, s.anchor, {x, -10 - kButtonHeight - 8}, shortcutSize);
        hud->ShortcutObj[static_cast<std::size_t>(i)] = &b->node();
    }
    hud->sliderSound = eng::Resources::LoadClip("sounds/slider");
    // Where the action buttons were, once the human has folded.
    eng::Button* playOut =
        TextButton(tablePanel, "PlayOut", "TID_PLAYOUT", ButtonStyle::Blue,
                   {2 * size.x + 12, kButtonHeight}, [hud] { hud->PlayOutButton(); });
    // Its width of 2 * 156 + 12 = 324 spans exactly the places of the call and raise buttons. It
    // hangs under the table panel, not under Controls, so it can show while those are hidden.
    playOut->node().Place({1, 1}, {1, 1}, {-12, -10}, playOut->node().sizeDelta);
    playOut->node().child("Label")->GetComponent<eng::Text>()->minFontSize = 18;
    hud->PlayOutObj = &playOut->node();
    return hud;
}

// Builds one page for each step from 0 to tutEnd2 inclusive. The step number names the page node
// and ends the title and text keys, so a new step needs both texts. No page is hidden here.
Tutorial* BuildTutorialPanel(eng::Node& parent, GenericPanel* helpPanel) {
    GenericPanel* panel = ScreenPanel(parent, "Tutorial", true);
    eng::Node& n = panel->node();
    auto* tutorial = n.AddComponent<Tutorial>();
    tutorial->helpPanel = helpPanel;
    // Presses during the page's short fade-in are dropped, as its back action is.
    auto press = [tutorial, panel](void (*action)(Tutorial&)) {
        return [tutorial, panel, action] {
            // A panel without a canvas group has no fade to wait for, so the press goes straight
            // through.
            if (panel->cg != nullptr && panel->cg->alpha < 1) return;
            action(*tutorial);
        };
    };
    for (int i = 0; i <= Tutorial::tutEnd2; ++i) {
        const std::string id = std::to_string(i);
        eng::Node* page = n.CreateChild(id);
        page->Stretch();
        Dimmer(*page)->color = eng::Color::Hex(0x00000050);
        // The intro pages sit in the middle of the empty table; the others high
        // on the screen, where the board and the human's cards stay in sight.
        eng::Node* box = Frame(*page, "Frame", {900, 340}, "UI/popup");
        // Steps after tutIntro3 hang 6 below the top edge; tutIntro3 and those before it are
        // placed from the centre.
        if (i > Tutorial::tutIntro3)
            box->Place({0.5f, 0}, {0.5f, 0}, {0, 6}, box->sizeDelta);
        else
            At(box, 0, -40);
        eng::Text* title = Title(*box, "Title", "TID_TUT_TITLE_" + id);
        title->fontSize = 40;
        title->node().sizeDelta = {840, 56};
        // Measured from the frame's centre, the title covers -150 to -94 and the text -87 to 63,
        // which leaves the lower part for the buttons.
        At(&title->node(), 0, -122);
        // Room for five lines at the readable size, clear of title and buttons.
        eng::Text* text = Label(*box, "Text", "TID_TUT_TEXT_" + id, 24, {830, 150});
        text->wrap = true;
        text->minFontSize = 18;
        At(&text->node(), 0, -12);
        const eng::Vec2 size{230, kButtonHeight};
        TextButton(*box, "SKIP", "TID_SKIP", ButtonStyle::Gray, size,
                   press([](Tutorial& t) { t.SKIPButton(); }));
        At(box->child("SKIP"), -290, 114);
        // The last page has nothing left to skip, so its button is switched off; HELP and OK keep
        // their places.
        box->child("SKIP")->SetActive(i != Tutorial::tutEnd2);
        TextButton(*box, "HELP", "TID_HELP", ButtonStyle::Blue, size,
                   press([](Tutorial& t) { t.HELPButton(); }));
        At(box->child("HELP"), 0, 114);
        // OK closes the page as its back action does, then makes the page's move.
        TextButton(*box, "OK", "TID_OK", ButtonStyle::Green, size, press([](Tutorial& t) {
            t.panel->Back();
            t.OKButton();
        }));
        At(box->child("OK"), 290, 114);
    }
    return tutorial;
}

}  // namespace ui
