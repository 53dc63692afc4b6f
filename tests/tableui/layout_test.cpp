// Where the table puts things, at every seat count from 2 to 9 and every
// screen shape from 4:3 to 21:9: no two parts of a seat overlap, no seat
// overlaps another or the pot, the board and the controls, and the
// achievement banner covers no seat, pot or control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math.h"
#include "progress/achievement_manager.h"
#include "scenes/progress_screens.h"
#include "table/match_driver.h"
#include "tableui/card_object.h"
#include "tableui/hud.h"

namespace {

struct Part {
    std::string name;
    eng::Rect rect;
};

// Boxes that only touch (within rounding) do not overlap.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    constexpr float kTouch = 0.5f;
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h &&
           b.y + kTouch < a.y + a.h;
}

std::string Describe(const eng::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," +
           std::to_string(static_cast<int>(r.y)) + " " + std::to_string(static_cast<int>(r.w)) +
           "x" + std::to_string(static_cast<int>(r.h)) + ")";
}

// What a seat shows: name plate (the last action's pill shows in its place),
// avatar, each card, and the bet with its chips.
std::vector<Part> SeatParts(const Player& p, int seat) {
    const std::string at = "seat " + std::to_string(seat) + " ";
    std::vector<Part> parts = {{at + "plate", p.nameText[0]->node().parent()->WorldRect()},
                               {at + "avatar", p.avatar->node().WorldRect()},
                               {at + "bet", p.betObj->WorldRect()}};
    for (std::size_t c = 0; c < p.cards.size(); ++c) {
        parts.push_back({at + "card " + std::to_string(c), p.cards[c]->node().WorldRect()});
    }
    return parts;
}

void ExpectApart(const std::vector<Part>& a, const std::vector<Part>& b, const std::string& where) {
    for (const Part& x : a) {
        for (const Part& y : b) {
            if (&x == &y) continue;
            EXPECT_FALSE(Overlap(x.rect, y.rect))
                << where << ": " << x.name << " " << Describe(x.rect) << " overlaps " << y.name
                << " " << Describe(y.rect);
        }
    }
}

void LookAt(MatchDriver& d, int seats, const std::string& where);

TEST(TableLayout, NothingOverlapsAtAnySeatCountOnAnyScreenShape) {
    for (const eng::Vec2 canvas :
         {eng::Vec2{1280, 960}, eng::Vec2{1280, 720}, eng::Vec2{1680, 720}}) {
        for (int seats = 2; seats <= GameManager::kSeatCount; ++seats) {
            const std::string where = std::to_string(seats) + " seats on " +
                                      std::to_string(static_cast<int>(canvas.x)) + "x" +
                                      std::to_string(static_cast<int>(canvas.y));
            SCOPED_TRACE(where);
            MatchConfig config;
            config.defaultGame = false;
            config.players = seats;
            config.policy = Policy::Call;
            config.canvas = canvas;
            MatchDriver d(config);
            ui::BuildAchievementManager(d.app().engine().persistentRoot());
            // Looked at on the human's first turn: blinds posted, cards dealt, controls up.
            bool looked = false;
            d.onTurn = [&](MatchDriver& m, const HUD::Turn& turn) {
                if (!looked) LookAt(m, seats, where);
                looked = true;
                m.gm().BetAction(turn.callAmount);
            };
            d.Play(1);
            EXPECT_TRUE(looked);
        }
    }
}

// Checks the layout of the table as it stands.
void LookAt(MatchDriver& d, int seats, const std::string& where) {
    std::vector<std::vector<Part>> bySeat;
    for (int i = 0; i < seats; ++i) {
        bySeat.push_back(SeatParts(d.seat(i), i));
        // A seat's own parts: the bet pill never on the avatar or the cards.
        std::vector<Part> own = bySeat.back();
        for (std::size_t a = 0; a < own.size(); ++a) {
            for (std::size_t b = a + 1; b < own.size(); ++b) {
                const bool cards = own[a].name.find("card") != std::string::npos &&
                                   own[b].name.find("card") != std::string::npos;
                if (cards) continue;  // a seat's two cards fan over each other
                ExpectApart({own[a]}, {own[b]}, where);
            }
        }
    }
    for (std::size_t i = 0; i < bySeat.size(); ++i) {
        for (std::size_t j = i + 1; j < bySeat.size(); ++j)
            ExpectApart(bySeat[i], bySeat[j], where);
    }

    // The middle of the table and the controls around it.
    std::vector<Part> table = {{"pot", d.gm().potObj->WorldRect()},
                               {"side pots", d.gm().sidePotText->node().WorldRect()}};
    for (int c = 0; c < 5; ++c) {
        table.push_back({"board card " + std::to_string(c),
                         static_cast<CardObject*>(d.gm().communityCards[c])->node().WorldRect()});
    }
    std::vector<Part> controls;
    for (const char* path :
         {"HUD/Controls/Fold", "HUD/Controls/Call", "HUD/Controls/Raise/Button",
          "HUD/Controls/Raise/Slider", "HUD/Controls/Raise/HalfPot",
          "HUD/Controls/Raise/TwoThirdsPot", "HUD/Controls/Raise/FullPot",
          "HUD/Controls/Raise/AllIn", "HUD/PauseButton", "HUD/HelpButton", "HUD/Hint"}) {
        eng::Node* n = d.app().Find(path);
        ASSERT_NE(n, nullptr) << path;
        controls.push_back({path, n->WorldRect()});
    }
    for (const std::vector<Part>& seat : bySeat) {
        ExpectApart(seat, table, where);
        ExpectApart(seat, controls, where);
    }
    const std::vector<Part> banner = {
        {"achievement banner", AchievementManager::instance->cg->node().WorldRect()}};
    for (const std::vector<Part>& seat : bySeat) ExpectApart(banner, seat, where);
    ExpectApart(banner, table, where);
    for (const Part& c : controls) {
        if (c.name != "HUD/Hint") ExpectApart(banner, {c}, where);  // it stands in the hint's place
    }
}

}  // namespace
