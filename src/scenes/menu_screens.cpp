/*
 * Builds the menu's match set-up, statistics, settings and help screens. For the first three, a
 * builder makes the screen, adds the component that holds its logic and hands it pointers to the
 * texts, images and rows it works on; the controls call back into that component. Help instead
 * adapts the panel made by BuildHelpPanel. Shared helpers make captioned rows, option groups,
 * sliders and statistics lines. RowY gives rows their first position, and on the set-up and
 * statistics screens SpreadRows then sets the vertical one again to suit the height there is.
 */
#include "scenes/menu_screens.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bots/advanced.h"
#include "engine/resources.h"
#include "engine/widgets.h"
#include "lang/language_pack.h"
#include "lang/set_label_text.h"
#include "os/device.h"
#include "progress/stat_manager.h"
#include "scenes/table_panels.h"
#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"
#include "shell/loading.h"
#include "shell/menu_root.h"
#include "shell/settings.h"
#include "table/match_settings.h"
#include "tableui/help.h"

namespace ui {
namespace {

// Rows are 60 high and 72 apart, which leaves a gap of 12. The options get what the caption leaves
// of the body's width, less a space of 20 between the two.
constexpr float kRowHeight = 60;
constexpr float kRowStep = 72;
constexpr float kCaptionWidth = 270;
constexpr float kOptionsWidth = kMenuBodyWidth - kCaptionWidth - 20;
constexpr float kOptionGap = 10;

// The y of row i of n rows centred in a screen's body.
float RowY(int i, int n) {
    // With n = 9, row 0 is at 72 * (0 - 4) = -288, row 4 at 0 and row 8 at 288. An even n has no
    // row at 0: with n = 8 the rows run from -252 to 252.
    return kRowStep * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.f);
}

// Spreads a screen's rows over a taller canvas (4:3) instead of leaving a band
// empty above and below them: the step between rows grows with the height
// the body has, up to a limit.
class SpreadRows : public eng::Component {
public:
    // Rows in order from the first line on. Both lists are to be filled before the first
    // LateUpdate, because positions are written again only when the step changes.
    std::vector<eng::Node*> rows;
    eng::Node* area = nullptr;  // whose height the rows share; the node itself when none
    // Rows that share a line with the row before them (side by side).
    std::vector<eng::Node*> beside;
    // Must not exceed the upper limit of 1.3 * 72 = 93.6, since std::clamp needs its lower bound
    // to be no greater than its upper one.
    float minStep = kRowStep;

    // Checks the height each frame, so the rows follow a change of canvas size, but moves them
    // only when the step comes out different. Rows count whether they are active or not, so hiding
    // one leaves its place empty.
    void LateUpdate() override {
        const float height = (area != nullptr ? *area : node()).size().y;
        // Each entry of beside must also be in rows. The sizes are unsigned, so a longer beside
        // would wrap around to a huge count instead of going negative.
        const auto lines = static_cast<float>(rows.size() - beside.size());
        // For eight lines in a height of 700 the step is (700 - 48) / 8 = 81.5. A height of 500
        // gives 56.5, which is raised to minStep. The inner max keeps an empty list from dividing
        // by zero.
        const float step =
            std::clamp((height - 48) / std::max(lines, 1.f), minStep, kRowStep * 1.3f);
        if (step == step_) return;
        step_ = step;
        // Starts one before the first line because a row that is not in beside advances the count
        // before it is placed. The first row must therefore not be in beside. Only y is written,
        // so rows sharing a line keep their own x.
        float line = -1;
        for (eng::Node* row : rows) {
            if (std::find(beside.begin(), beside.end(), row) == beside.end()) line += 1;
            row->anchoredPosition.y = step * (line - (lines - 1) / 2.f);
        }
    }

private:
    // Zero lies below the default minStep, so the first LateUpdate always places the rows.
    float step_ = 0;
};

// A label showing a translated text with "{0}" filled in, each time it is shown.
class FormattedLabel : public eng::Component {
public:
    std::string stringID;
    std::string arg;
    eng::Text* label = nullptr;

    // Formatting on each enable picks up a language changed while the screen was hidden. The null
    // check allows for an enable before the builder has set the fields.
    void OnEnable() override {
        if (label != nullptr)
            label->SetText(
                LanguagePack::Format(LanguagePack::GetTranslatedString(stringID, "default"), arg));
    }
};

// The row is centred across its parent. A caller that wants it to one side overwrites
// anchoredPosition.x afterwards, as BotSlider and the settings screen do.
eng::Node* Row(eng::Node& body, const std::string& name, float y, float width = kMenuBodyWidth) {
    eng::Node* row = body.CreateChild(name);
    row->sizeDelta = {width, kRowHeight};
    At(row, 0, y);
    return row;
}

eng::Text* Caption(eng::Node& row, const std::string& tid, float width = kCaptionWidth) {
    eng::Text* t = Label(row, "Caption", tid, kBodyFont, {width, kRowHeight - 4});
    t->alignment = eng::Align::Left;
    // Anchored to the left edge at half height, so a later change of sizeDelta.x, as in the
    // statistics rows, moves only the right end.
    t->node().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, t->node().sizeDelta);
    return t;
}

// An option of a group: a dark tile, the highlight that marks the selected
// option (the button's graphic) and a label. The handler gets its index.
eng::Node* Option(eng::Node& group, int index, int count, std::function<void(int)> onChoose) {
    // The options and the gaps between them fill kOptionsWidth exactly: five options share what
    // four gaps of 10 leave. count must be at least 1, as it is the divisor.
    const float width =
        (kOptionsWidth - kOptionGap * static_cast<float>(count - 1)) / static_cast<float>(count);
    eng::Node* n = group.CreateChild(std::to_string(index));
    n->Place({0, 0.5f}, {0, 0.5f}, {(width + kOptionGap) * static_cast<float>(index), 0},
             {width, kRowHeight});
    eng::Node* base = n->CreateChild("Base");
    base->Stretch();
    // The base takes the touches, so an option can be hit whether or not its highlight is showing.
    AddPicture(*base, "UI/tab", eng::Color::Hex(0x1c2a48ff))->raycastTarget = true;
    eng::Node* mark = n->CreateChild("Highlight");
    mark->Stretch();
    eng::Image* highlight = AddPicture(*mark, "UI/tab_active", kTitleColor);
    auto* b = n->AddComponent<eng::Button>();
    // The highlight, not the base, is the button's graphic. It is created after the base, and the
    // label follows later from Group, so the order from back to front is base, highlight, label.
    b->targetGraphic = highlight;
    b->onClick.AddListener([index, onChoose = std::move(onChoose)] {
        MenuRoot::Click();
        onChoose(index);
    });
    return n;
}

eng::Text* OptionText(eng::Node& option, const std::string& name, const std::string& tid,
                      eng::Vec2 size) {
    // An empty tid gives a plain label without text, for amounts and numbers that the caller or
    // the screen's component writes. Otherwise the label shows the translated text for tid.
    eng::Text* t = tid.empty() ? PlainLabel(option, name, "", kBodyFont, size)
                               : Label(option, name, tid, kBodyFont, size);
    t->bold = true;
    t->minFontSize = 16;  // "No limit" in seven narrow time options
    return t;
}

// A group row: its caption, then count options labelled by label(option, i).
eng::Node* Group(eng::Node& body, const std::string& name, const std::string& tid, float y,
                 int count, const std::function<void(int)>& onChoose,
                 const std::function<void(eng::Node&, int, float)>& label) {
    eng::Node* row = Row(body, name, y);
    Caption(*row, tid);
    eng::Node* options = row->CreateChild("Options");
    // This inner strip is what Group returns, not the row: its children are the options alone,
    // without the caption.
    options->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {kOptionsWidth, kRowHeight});
    // Has to stay the same formula as in Option, since the labels are sized from it. They get 12
    // less than the option's width.
    const float width =
        (kOptionsWidth - kOptionGap * static_cast<float>(count - 1)) / static_cast<float>(count);
    // The options are made in rising index order, which the blinds group relies on when it appends
    // its amounts. Each option keeps its own copy of onChoose.
    for (int i = 0; i < count; ++i) label(*Option(*options, i, count, onChoose), i, width - 12);
    return options;
}

// A bot slider on one half of a line (side -1 left, 1 right).
template <class SliderComponent>
SliderComponent* BotSlider(eng::Node& body, const std::string& name, const std::string& tid,
                           float y, float side, float min, float max) {
    // SliderComponent must be a component with the members s and t and a Change that takes the
    // slider's value. Two halves of this width leave 30 between them in the middle of the body.
    constexpr float kHalf = kMenuBodyWidth / 2 - 15;
    constexpr float kSliderCaption = 190;
    // The step's word and the number: "Sehr wenig 2000".
    constexpr float kValue = 220;
    eng::Node* row = Row(body, name, y, kHalf);
    // The row's centre lies half its width plus 15 from the middle, so its inner edge is 15 from
    // the middle and its outer edge meets the edge of the body.
    row->anchoredPosition.x = side * (kHalf / 2 + 15);
    eng::Text* caption = Caption(*row, tid, kSliderCaption);
    caption->wrap = true;
    caption->minFontSize = 16;
    auto* c = row->AddComponent<SliderComponent>();
    // The handle stands out past the track's ends by half its width, and a
    // little more before the value.
    constexpr float kHandleRoom = 26;
    // The track starts at 190 + 26 = 216 and ends 256 before the row's right end. The value takes
    // the last 220, so 36 stays free: 26 for the handle and 10 as a gap. The slider starts at its
    // minimum.
    eng::Slider* s =
        SliderControl(*row, "Slider", {kHalf - kSliderCaption - kValue - 2 * kHandleRoom - 10, 56},
                      min, max, min);
    s->node().Place({0, 0.5f}, {0, 0.5f}, {kSliderCaption + kHandleRoom, 0}, s->node().sizeDelta);
    eng::Text* t = PlainLabel(*row, "Value", "", kBodyFont, {kValue, kRowHeight - 4});
    t->bold = true;
    t->minFontSize = 18;
    t->color = kTitleColor;
    t->alignment = eng::Align::Right;
    t->node().Place({1, 0.5f}, {1, 0.5f}, {0, 0}, t->node().sizeDelta);
    // Both pointers are set before the listener is added, so Change does not run from this slider
    // while they are missing.
    c->s = s;
    c->t = t;
    s->onValueChanged.AddListener([c](float v) { c->Change(v); });
    return c;
}

// A caption and a value on a soft plate, for the statistics.
eng::Node* StatRow(eng::Node& column, const std::string& name, const std::string& tid, float y,
                   eng::Text** value) {
    // The width is read from the column's sizeDelta, so the column must have its size before its
    // first row is made.
    eng::Node* row = Row(column, name, y, column.sizeDelta.x);
    AddPicture(*row, "UI/bet_pill", eng::Color::Hex(0x00000040))->color =
        eng::Color::Hex(0xffffff26);
    // In a column of 600 the caption is 350 wide and ends at 374, and the value's box starts at
    // 600 - 24 - 200 = 376. Changing one of these widths means checking the other.
    eng::Text* caption =
        Label(*row, "Caption", tid, kBodyFont, {column.sizeDelta.x - 250, kRowHeight - 4});
    caption->alignment = eng::Align::Left;
    caption->node().Place({0, 0.5f}, {0, 0.5f}, {24, 0}, caption->node().sizeDelta);
    // A null value asks for a row with only a caption, whose right side the caller fills itself,
    // as for the best hand and the stakes. Otherwise the new text is handed back through the
    // pointer, showing "-" at first.
    if (value != nullptr) {
        eng::Text* v = PlainLabel(*row, "Value", "-", 30, {200, kRowHeight - 4});
        v->bold = true;
        v->color = kTitleColor;
        v->alignment = eng::Align::Right;
        v->node().Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, v->node().sizeDelta);
        *value = v;
    }
    return row;
}

// Five pictures at the right end of a statistics row.
template <class Fill>
void RowPictures(eng::Node& row, const std::string& name, eng::Vec2 size, float gap, Fill fill) {
    eng::Node* strip = row.CreateChild(name);
    // Five pictures and four gaps: 44 wide with a gap of 4 gives 236, with the pictures starting
    // 48 apart. fill runs during the call, so it may capture the caller's locals by reference.
    const float width = 5 * size.x + 4 * gap;
    strip->Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, {width, size.y});
    for (int i = 0; i < 5; ++i) {
        eng::Node* n = strip->CreateChild(std::to_string(i));
        n->Place({0, 0.5f}, {0, 0.5f}, {(size.x + gap) * static_cast<float>(i), 0}, size);
        fill(*n, i);
    }
}

}  // namespace

Advanced* BuildAdvancedPanel(eng::Node& parent) {
    auto [panel, n, body] = MenuScreen(parent, "Advanced", "TID_CUSTOMGAME");
    auto* adv = n.AddComponent<Advanced>();
    // The set-up logic starts the table through this function pointer, so Advanced is told here
    // how the table is loaded.
    adv->loadTable = &Loading::LoadGameplay;
    TextButton(n, "Play", "TID_PLAY", ButtonStyle::Green, {260, kButtonHeight},
               [adv] { adv->Play(); });
    n.child("Play")->Place({1, 0}, {1, 0}, {-12, 6}, {260, kButtonHeight});

    constexpr int kRows = 9;
    // The handlers receive the option's index, not the value shown: index 0 reads "2" and index 7
    // reads "9". The same holds for the groups below.
    adv->numPlayers = Group(
        *body, "Players", "TID_NUMPLAYERS", RowY(0, kRows), 8,
        [adv](int i) { adv->SetNumPlayers(i); },
        [](eng::Node& option, int i, float width) {
            OptionText(option, "Label", "", {width, kRowHeight - 8})
                ->SetText(std::to_string(i + 2));
        });
    adv->stakes = Group(
        *body, "Stakes", "TID_STARTINGCHIPS", RowY(1, kRows), 5,
        [adv](int i) { adv->SetStakes(i); },
        [](eng::Node& option, int i, float width) {
            eng::Node* coin = option.CreateChild("Coin");
            coin->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {34, 34});
            AddPicture(*coin, "UI/coin")->preserveAspect = true;
            // The label gives up 40 for the coin and moves right by 20, half of that, so its right
            // edge stays where it would be without a coin. kStakes is read for indexes 0 to 4 and
            // needs at least five entries.
            OptionText(option, "Label", "", {width - 40, kRowHeight - 8})
                ->SetText(std::to_string(Advanced::kStakes[i].startingChips));
            At(option.child("Label"), 20, 0);
        });
    adv->blinds = Group(
        *body, "Blinds", "TID_BIGBLIND", RowY(2, kRows), 3, [adv](int i) { adv->SetBlinds(i); },
        [adv](eng::Node& option, int i, float width) {
            // The name takes 55 percent of the width and the amount 40 percent, anchored to
            // opposite sides so that they grow towards each other.
            eng::Text* name = OptionText(option, "Name", "TID_BLINDS_" + std::to_string(i),
                                         {width * 0.55f, kRowHeight - 8});
            name->alignment = eng::Align::Left;
            name->node().Place({0, 0.5f}, {0, 0.5f}, {16, 0}, name->node().sizeDelta);
            eng::Text* amount = OptionText(option, "Amount", "", {width * 0.4f, kRowHeight - 8});
            amount->alignment = eng::Align::Right;
            amount->color = kTitleColor;
            amount->node().Place({1, 0.5f}, {1, 0.5f}, {-16, 0}, amount->node().sizeDelta);
            // Appended in option order, so blindsText[i] is the amount on option i. The amounts
            // start empty, and Advanced holds the pointers to fill them.
            adv->blindsText.push_back(amount);
        });
    adv->openTable = Group(
        *body, "OpenTable", "TID_TABLETYPE", RowY(3, kRows), 2,
        [adv](int i) { adv->SetOpenTable(i); },
        [](eng::Node& option, int i, float width) {
            OptionText(option, "Label", i == 0 ? "TID_OPENTABLE" : "TID_CLOSEDTABLE",
                       {width, kRowHeight - 8});
        });
    adv->timeLimit = Group(
        *body, "TimeLimit", "TID_TIMELIMIT", RowY(4, kRows), 7,
        [adv](int i) { adv->SetTimeLimit(i); },
        [](eng::Node& option, int i, float width) {
            // Index 0 is the choice without a limit and takes a plain translated text. The others
            // stand for steps of five seconds: index 1 is 5 and index 6 is 30.
            if (i == 0) {
                OptionText(option, "Label", "TID_TIME_NOLIMIT", {width, kRowHeight - 8});
                return;
            }
            eng::Text* t = OptionText(option, "Label", "", {width, kRowHeight - 8});
            // The number has to be put into the translated sentence, so the text is formatted at
            // each showing and not fixed here.
            auto* f = option.child("Label")->AddComponent<FormattedLabel>();
            f->stringID = "TID_TIME_SECONDS";
            f->arg = std::to_string(i * 5);
            f->label = t;
        });
    adv->potLimit = Group(
        *body, "PotLimit", "TID_BETLIMIT", RowY(5, kRows), 2, [adv](int i) { adv->SetPotLimit(i); },
        [](eng::Node& option, int i, float width) {
            OptionText(option, "Label", i == 0 ? "TID_POTLIMIT" : "TID_NOLIMIT",
                       {width, kRowHeight - 8});
        });
    // Each index below kBotLevels needs its own "TID_BOTLEVEL_" text, so raising the count calls
    // for new texts as well.
    adv->botLevel = Group(
        *body, "BotLevel", "TID_BOTLEVEL", RowY(6, kRows), kBotLevels,
        [adv](int i) { adv->SetBotLevel(i); },
        [](eng::Node& option, int i, float width) {
            OptionText(option, "Label", "TID_BOTLEVEL_" + std::to_string(i),
                       {width, kRowHeight - 8});
        });
    eng::Node* info = Row(*body, "BotLevelInfo", RowY(7, kRows));
    adv->botLevelInfo = PlainLabel(*info, "Text", "", kSmallFont, {kMenuBodyWidth, kRowHeight - 4});
    adv->botLevelInfo->minFontSize = 16;
    adv->botLevelInfo->color = kTitleColor;
    // Both sliders use row 8, on the left and right half. Their ranges meet but differ: the first
    // runs from 0 to 2000, the second from 2000 to 4000.
    adv->bluffSlider =
        BotSlider<AIBluffSlider>(*body, "Bluff", "TID_AIBLUFF", RowY(8, kRows), -1, 0, 2000);
    adv->aggroSlider =
        BotSlider<AILevelSlider>(*body, "Aggro", "TID_AIAGGRO", RowY(8, kRows), 1, 2000, 4000);
    adv->classicRows = {body->child("Bluff"), body->child("Aggro")};
    auto* spread = body->AddComponent<SpreadRows>();
    // The second slider shares the line of the first. The ten rows built here therefore make nine
    // lines, the number RowY was given.
    spread->beside.push_back(body->child("Aggro"));
    // Nine lines at 68 need 9 * 68 + 48 = 660 of height, where the default step of 72 would need
    // 696.
    spread->minStep = 68;  // nine lines on a 16:9 screen
    // Collects the rows in the order they were created, which must be the order from first line to
    // last, with "Aggro" directly after "Bluff".
    for (std::size_t i = 0; i < body->childCount(); ++i) spread->rows.push_back(body->child(i));
    return adv;
}

StatManager* BuildStatisticsPanel(eng::Node& parent) {
    auto [panel, n, body] = MenuScreen(parent, "Statistics", "TID_STATISTICS");
    auto* stats = n.AddComponent<StatManager>();

    constexpr float kColumn = 600;
    constexpr int kRows = 8;
    // The two columns are centred 315 either side of the middle, which leaves 30 between them.
    // Their size is set before any row is added, as StatRow reads it.
    eng::Node* left = body->CreateChild("Record");
    left->sizeDelta = {kColumn, kRowStep * kRows};
    At(left, -kColumn / 2 - 15, 0);
    eng::Node* right = body->CreateChild("More");
    right->sizeDelta = {kColumn, kRowStep * kRows};
    At(right, kColumn / 2 + 15, 0);

    // The position in this list decides which entry of StatManager's stats shows under which
    // caption, so the order here and there has to change together. The same goes for the list of
    // five below and the more entries.
    const char* captions[8] = {"TID_STAT_HIGHESTCHIPS",    "TID_STAT_HIGHESTWON",
                               "TID_STAT_SHOWDOWNSPLAYED", "TID_STAT_SHOWDOWNSWON",
                               "TID_STAT_FOLDS",           "TID_STAT_ALLINS",
                               "TID_STAT_TIMELONGEST",     "TID_STAT_TIMETOTAL"};
    for (int i = 0; i < 8; ++i) {
        StatRow(*left, std::to_string(i), captions[i], RowY(i, kRows),
                &stats->stats[static_cast<std::size_t>(i)]);
    }
    const char* more[5] = {"TID_STAT_HANDSPLAYED", "TID_STAT_HANDSWON", "TID_STAT_WINRATIO",
                           "TID_STAT_BETS", "TID_STAT_ALLINWINS"};
    for (int i = 0; i < 5; ++i) {
        StatRow(*right, std::to_string(i), more[i], RowY(i, kRows),
                &stats->more[static_cast<std::size_t>(i)]);
    }

    // The best hand: its five cards after the caption, its name at the right end.
    eng::Node* best = StatRow(*right, "BestHand", "TID_BESTHAND", RowY(5, kRows), nullptr);
    // Narrowed from 350 so that the caption ends at 224, just before the cards at 230.
    best->child("Caption")->sizeDelta.x = 200;
    eng::Node* cards = best->CreateChild("Cards");
    cards->Place({0, 0.5f}, {0, 0.5f}, {230, 0}, {5 * 38 + 4 * 4, 54});
    for (int i = 0; i < 5; ++i) {
        eng::Node* card = cards->CreateChild(std::to_string(i));
        // The step of 42 is a card of 38 and a gap of 4. The fifth card ends at 206 within the
        // strip, or 436 within the row.
        card->Place({0, 0.5f}, {0, 0.5f}, {42.f * static_cast<float>(i), 0}, {38, 54});
        stats->bestCards[static_cast<std::size_t>(i)] = card->AddComponent<eng::Image>();
        stats->bestCards[static_cast<std::size_t>(i)]->preserveAspect = true;
    }
    // The name gets 600 - 230 - 206 - 36 = 128. With its right edge 24 from the end it starts at
    // 448, 12 after the last card, and so it may wrap and shrink.
    eng::Text* bestName =
        PlainLabel(*best, "Name", "-", kSmallFont, {kColumn - 230 - 206 - 36, kRowHeight - 4});
    bestName->bold = true;
    bestName->wrap = true;
    bestName->minFontSize = 16;
    bestName->color = kTitleColor;
    bestName->alignment = eng::Align::Right;
    bestName->node().Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, bestName->node().sizeDelta);
    stats->bestText = bestName;

    const char* stakeRows[2] = {"TID_STAT_STAKESPLAYED", "TID_STAT_STAKESWON"};
    for (int r = 0; r < 2; ++r) {
        eng::Node* row = StatRow(*right, r == 0 ? "StakesPlayed" : "StakesWon", stakeRows[r],
                                 RowY(6 + r, kRows), nullptr);
        // A reference to the array inside stats, not a copy: the pointers stored through it below
        // must reach StatManager.
        auto& marks = r == 0 ? stats->stakesPlayed : stats->stakesWon;
        // The caption gets 600 - 24 - 236 - 48 = 292 and ends at 316, 24 before the marks, which
        // start at 340.
        row->child("Caption")->sizeDelta.x = kColumn - 24 - (5 * 44 + 4 * 4) - 48;
        RowPictures(*row, "Marks", {44, 44}, 4, [&marks](eng::Node& mark, int i) {
            marks[static_cast<std::size_t>(i)] =
                AddPicture(mark, "Chips/" + std::to_string(i), kTitleColor);
            marks[static_cast<std::size_t>(i)]->preserveAspect = true;
        });
    }
    for (eng::Node* column : {left, right}) {
        auto* spread = column->AddComponent<SpreadRows>();
        // The height is taken from the body because a column's own is fixed at 576. That would
        // give (576 - 48) / 8 = 66, raised to 72, on any canvas. Both columns have eight rows and
        // use the same area, so their lines stay level.
        spread->area = body;
        for (std::size_t i = 0; i < column->childCount(); ++i)
            spread->rows.push_back(column->child(i));
    }
    return stats;
}

Settings* BuildSettingsPanel(eng::Node& parent, Popup* popup) {
    auto [panel, n, body] = MenuScreen(parent, "Settings", "TID_SETTINGS");
    auto* settings = n.AddComponent<Settings>();
    // May be null here: BuildMenu passes none and sets the field once its popup exists.
    settings->popup = popup;
    settings->OnOffSprites = SwitchSprites();
    // Flags is filled in number order, so the index of a flag is the number in its resource name.
    for (int i = 0; i < 8; ++i)
        settings->Flags.push_back(eng::Resources::Load("Flags/" + std::to_string(i)));

    // Two plates: the switches on the left, language and music on the right.
    constexpr float kColumn = 520;
    constexpr float kPlate = 580;
    // The plates are centred at -305 and 305, which leaves 30 between them. They are made before
    // the rows so that the rows lie on top. At y -60 and 320 high they reach from -220 to 100.
    const float leftX = -kPlate / 2 - 15;
    const float rightX = kPlate / 2 + 15;
    for (float x : {leftX, rightX}) {
        eng::Node* plate = Frame(*body, x < 0 ? "SwitchPlate" : "LanguagePlate", {kPlate, 320});
        At(plate, x, -60);
    }
    SwitchRow music =
        Switch(*body, "Music", "TID_MUSIC", kColumn, [settings] { settings->ToggleMusic(); });
    SwitchRow sound =
        Switch(*body, "Sound", "TID_SOUND", kColumn, [settings] { settings->ToggleSound(); });
    SwitchRow tutorial = Switch(*body, "Tutorial", "TID_TUTORIAL", kColumn,
                                [settings] { settings->ToggleTutorial(); });
    SwitchRow speed = Switch(*body, "GameSpeed", "TID_GAMESPEED", kColumn,
                             [settings] { settings->ToggleSpeed(); });
    // The switches are 73 apart on the left plate, and each row of 520 leaves a margin of 30 on
    // both sides of the 580 wide plate.
    At(music.row, leftX, -180);
    At(sound.row, leftX, -107);
    At(tutorial.row, leftX, -34);
    At(speed.row, leftX, 39);
    settings->SpeedToggle = speed.toggle;
    settings->MusicToggle = music.toggle;
    settings->SoundToggle = sound.toggle;
    settings->TutorialToggle = tutorial.toggle;

    // The language: the flag and the name of the current one; a touch steps on.
    // Each row of the right plate: a caption, then its control at the right end;
    // the caption shrinks rather than run under the control ("In riproduzione").
    constexpr float kStepWidth = 300;
    constexpr float kStepCaption = kColumn - kStepWidth - 12;
    // The caption's width is what the control of 300 leaves of the row, less 12: 208.
    const auto stepCaption = [](eng::Node& row, const std::string& tid) {
        Caption(row, tid, kStepCaption)->minFontSize = 18;
    };
    eng::Node* language = Row(*body, "Language", -170, kColumn);
    language->anchoredPosition.x = rightX;
    stepCaption(*language, "TID_LANGUAGE");
    eng::Node* step = language->CreateChild("Step");
    step->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {kStepWidth, kButtonHeight});
    AddPicture(*step, "UI/button_blue", eng::Color::Hex(0x2f6fc4ff))->raycastTarget = true;
    eng::Node* flag = step->CreateChild("Flag");
    flag->Place({0, 0.5f}, {0, 0.5f}, {18, -3}, {66, 44});
    settings->LanguageToggle = flag->AddComponent<eng::Image>();
    settings->LanguageToggle->preserveAspect = true;
    // The name is itself a translated text, so Settings keeps no pointer to it, only to the flag.
    // It starts at 96, 12 after the flag, and ends 14 before the step's right end.
    eng::Text* languageName =
        Label(*step, "Name", "TID_LANGUAGE_NAME", kButtonFont, {kStepWidth - 110, 56});
    languageName->bold = true;
    languageName->minFontSize = 18;
    languageName->wrap = true;  // "Português (Portugal)" takes two lines
    languageName->node().Place({0, 0.5f}, {0, 0.5f}, {96, -4}, languageName->node().sizeDelta);
    step->AddComponent<eng::Button>()->onClick.AddListener([settings] {
        MenuRoot::Click();
        settings->ToggleLanguage();
    });

    // The bots' level: its name on a step that moves to the next, its line below.
    eng::Node* level = Row(*body, "BotLevel", 0, kColumn);
    level->anchoredPosition.x = rightX;
    stepCaption(*level, "TID_BOTLEVEL");
    eng::Node* levelStep = level->CreateChild("Step");
    levelStep->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {kStepWidth, kButtonHeight});
    AddPicture(*levelStep, "UI/button_blue", eng::Color::Hex(0x2f6fc4ff))->raycastTarget = true;
    // A plain label, left empty here: Settings holds the pointer and writes the level's name, and
    // likewise the line below it.
    settings->BotLevelName = PlainLabel(*levelStep, "Name", "", kButtonFont, {kStepWidth - 30, 56});
    settings->BotLevelName->bold = true;
    levelStep->AddComponent<eng::Button>()->onClick.AddListener([settings] {
        MenuRoot::Click();
        settings->NextBotLevel();
    });
    // At 62 the row reaches down to 92, just inside the plate's lower edge at 100.
    eng::Node* levelInfo = Row(*body, "BotLevelInfo", 62, kColumn);
    levelInfo->anchoredPosition.x = rightX;
    settings->BotLevelInfo = PlainLabel(*levelInfo, "Text", "", kSmallFont, {kColumn, 56});
    settings->BotLevelInfo->wrap = true;
    settings->BotLevelInfo->minFontSize = 14;

    // The music track playing, with the previous and the next one.
    eng::Node* track = Row(*body, "Track", -80, kColumn);
    track->anchoredPosition.x = rightX;
    stepCaption(*track, "TID_NOWPLAYING");
    eng::Node* picker = track->CreateChild("Picker");
    picker->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {kStepWidth, kButtonHeight});
    IconButton(*picker, "Previous", "UI/arrow_left", [settings] { settings->PreviousTrack(); });
    picker->child("Previous")->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 72});
    IconButton(*picker, "Next", "UI/arrow_right", [settings] { settings->NextTrack(); });
    picker->child("Next")->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {72, 72});
    // The two arrows take 72 each of the 300, and the title's 148 leaves 4 free beside each arrow.
    eng::Text* title = PlainLabel(*picker, "Title", "", kSmallFont, {kStepWidth - 152, 72});
    title->wrap = true;
    title->minFontSize = 18;
    At(&title->node(), 0, 0);
    settings->MusicTitle = title;

    TextButton(*body, "Reset", "TID_RESETPROGRESS", ButtonStyle::Red, {400, kButtonHeight},
               [settings] { settings->ResetProgress(); });
    At(body->child("Reset"), 0, 190);

    // Where no reminder can be shown (a browser), the screen says so.
    if (!eng::Device::remindersAvailable()) {
        // The note spans both plates and the gap, 2 * 580 + 30 = 1190, and sits between the
        // plates' lower edge at 100 and the Reset button at 190.
        eng::Node* note = Row(*body, "RemindersOff", 125, 2 * kPlate + 30);
        eng::Text* text =
            Label(*note, "Text", "TID_REMINDERS_OFF", kSmallFont, {2 * kPlate + 30, 44});
        text->minFontSize = 14;
        text->color = eng::Color::Hex(0xd8e2f0ff);
    }
    return settings;
}

GenericPanel* BuildMenuHelpPanel(eng::Node& parent) {
    // Takes the panel from BuildHelpPanel as it is and changes only what differs in the menu, so
    // changes to the help made there show up here too.
    Help* help = BuildHelpPanel(parent);
    eng::Node& n = help->node();
    auto* panel = n.GetComponent<GenericPanel>();
    // Nothing lies beneath it in the menu to show through a folded frame.
    panel->showPreviousScreen = false;
    n.child("FoldFrame")->SetActive(false);
    // HelpMenu works on the scroll that Help already has, so both components share one scroll.
    n.AddComponent<HelpMenu>()->scroll = help->scroll;
    return panel;
}

}  // namespace ui
