/*
 * Drives the shop, profile and achievements screens as a player would, by tapping and typing in a
 * headless app, and checks both the widgets and the settings behind them. The fixture's scene
 * builds the three panels beside a main one; Open and Back move between them, and the profile
 * reads the stored values afresh when it is opened. A strip shows a few slots of a longer ring of
 * items, and its offset names the item in slot 0. Further tests carry the choices into the
 * gameplay scene, and the last one restarts the app on the same settings file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "lang/language_pack.h"
#include "lang/numbers.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "progress/achievement_manager.h"
#include "progress/achievements.h"
#include "progress/avatar.h"
#include "progress/economy.h"
#include "progress/profile.h"
#include "progress/shop.h"
#include "progress/skin_manager.h"
#include "progress/stat_manager.h"
#include "scenes/gameplay.h"
#include "scenes/progress_screens.h"
#include "scenes/services.h"
#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"
#include "table/game_manager.h"

namespace {

using AM = AchievementManager;

// The three screens in a small scene of their own, reached from a main panel
// as the menu reaches them.
struct Screens : ::testing::Test {
    eng::LogCapture log;
    eng::HeadlessApp app;
    // Set by the scene builder below, so they are valid only after SetUp has loaded the scene.
    GenericPanel* main = nullptr;
    GenericPanel* shopPanel = nullptr;
    GenericPanel* profilePanel = nullptr;
    GenericPanel* achiPanel = nullptr;

    void SetUp() override {
        LanguagePack::Reset();
        eng::Time::SetTimeScale(1);
        app.engine().RegisterScene("Screens", [this](eng::Node& root) {
            EnsureServices();
            main = ui::ScreenPanel(root, "Main");
            shopPanel = ui::BuildShopPanel(root);
            profilePanel = ui::BuildProfilePanel(root);
            achiPanel = ui::BuildAchievementsPanel(root);
            ui::AddMenuRoot(root, main);
        });
        app.engine().RegisterScene("Gameplay", BuildGameplayScene);
        app.engine().LoadScene("Screens");
        app.Frames(2);
    }
    void TearDown() override { LanguagePack::Reset(); }

    void Open(GenericPanel* panel) {
        // The switch starts from whichever panel is current, so tests close one with Back before
        // opening it again.
        GenericPanel::CurrentPanel()->SwitchToPanel(panel);
        app.Frames(10);  // past the fade-in
    }
    void Back() {
        GenericPanel::CurrentPanel()->Back();
        app.Frames(2);
    }
    Shop& shop() { return *shopPanel->node().GetComponent<Shop>(); }
    Profile& profile() { return *profilePanel->node().GetComponent<Profile>(); }
    eng::Text* TextAt(const std::string& path) {
        eng::Node* n = app.Find(path);
        return n != nullptr ? n->GetComponent<eng::Text>() : nullptr;
    }
};

TEST_F(Screens, ShopBuysWithExactlyEnoughGoldAndNotWithOneLess) {
    Open(shopPanel);
    // Deck 0 chosen, 5 slots: slot 2 shows deck 0, slot 3 deck 1.
    ASSERT_EQ(shop().decksOffset(), static_cast<int>(economy::kDecksCost.size()) - 2);
    EXPECT_TRUE(shop().decks[2]->checkObj->activeSelf());
    EXPECT_FALSE(shop().decks[2]->costObj->activeSelf());
    // Six decks and offset 4: slot i shows deck (4 + i) % 6, so slots 0 and 1 show 4 and 5, and
    // slot 2 wraps to 0.
    EXPECT_EQ(shop().decks[0]->img->sprite, shop().decksSprite[4]);
    EXPECT_EQ(shop().decks[1]->img->sprite, shop().decksSprite[5]);
    const int price = economy::kDecksCost[1];
    EXPECT_EQ(shop().decks[3]->costText->text(), std::to_string(price));
    // A locked item is drawn at half brightness; owning it turns the picture white.
    EXPECT_EQ(shop().decks[3]->img->color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));

    // One gold short, then exactly enough: the two sides of the comparison.
    Avatar::SetPlayerGold(price - 1);
    app.Frames(1);
    const std::size_t sounds = app.audio().played().size();
    ASSERT_TRUE(app.Tap("Shop/Body/Decks/3"));
    EXPECT_EQ(Avatar::GetPlayerGold(), price - 1);
    EXPECT_EQ(app.audio().played().size(), sounds) << "no sound when nothing is bought";
    EXPECT_FALSE(Shop::DeckUnlocked(1));
    EXPECT_EQ(SkinManager::GetDeck(), 0);
    const eng::Text* info = TextAt("Shop/Body/Info");
    EXPECT_EQ(info->text(), LanguagePack::GetTranslatedString("TID_NOTENOUGHGOLD", "default"))
        << "the line above the strips says why";
    // A copy, because info points at the live label, whose colour changes again with the next tap.
    const eng::Color warning = info->color;

    Avatar::SetPlayerGold(price);
    // One tap pays, unlocks and chooses the deck.
    ASSERT_TRUE(app.Tap("Shop/Body/Decks/3"));
    EXPECT_EQ(Avatar::GetPlayerGold(), 0);
    EXPECT_EQ(info->text(), LanguagePack::GetTranslatedString("TID_SHOP_INFO", "default"))
        << "and is itself again once the gold reaches";
    EXPECT_NE(info->color, warning);
    EXPECT_TRUE(Shop::DeckUnlocked(1));
    EXPECT_EQ(SkinManager::GetDeck(), 1);
    EXPECT_TRUE(shop().decks[3]->checkObj->activeSelf());
    EXPECT_FALSE(shop().decks[3]->costObj->activeSelf());
    EXPECT_EQ(shop().decks[3]->img->color, eng::Color::White());
    EXPECT_EQ(TextAt("Shop/Bar/Gold/Amount")->text(), "0") << "the gold shown follows at once";
    EXPECT_EQ(app.audio().played().back(), "sounds/buy");

    // Back to deck 0 and again to deck 1: owned, so free.
    ASSERT_TRUE(app.Tap("Shop/Body/Decks/2"));
    EXPECT_EQ(SkinManager::GetDeck(), 0);
    ASSERT_TRUE(app.Tap("Shop/Body/Decks/3"));
    EXPECT_EQ(SkinManager::GetDeck(), 1);
    EXPECT_EQ(Avatar::GetPlayerGold(), 0);
}

// A deck is shown by a hand of its own cards with every suit and a face card,
// a back by a seat's two face-down cards; a locked item greys all of them.
TEST_F(Screens, ShopPreviewsADeckByAHandAndABackByAPair) {
    std::set<int> suits;
    int highest = 0;
    // A card id is suit * 13 + rank with the deuce as rank 0: id 25 is suit 1 and rank 12, an ace,
    // and a jack is rank 9.
    for (int id : Shop::kPreviewHand) {
        suits.insert(id / 13);
        highest = std::max(highest, id % 13);
    }
    EXPECT_EQ(suits.size(), 4u) << "all four suits";
    EXPECT_GE(highest, 9) << "a jack or higher";

    Open(shopPanel);
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1};
    for (std::size_t slot = 2; slot <= 3; ++slot) {  // deck 0 (owned), deck 1 (locked)
        const int deck = static_cast<int>(slot) - 2;
        // The deck's 52 pictures are indexed by card id, so the preview hand's ids pick them
        // directly.
        const auto faces = eng::Resources::LoadDeck("Deck/" + std::to_string(deck));
        ASSERT_EQ(faces.size(), 52u);
        const ShopItem& item = *shop().decks[slot];
        // Four preview cards are split: the first three form the fan, the fourth is the item's
        // main picture.
        ASSERT_EQ(item.fan.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(item.fan[i]->sprite, faces[static_cast<std::size_t>(Shop::kPreviewHand[i])])
                << deck;
            EXPECT_EQ(item.fan[i]->color, deck == 0 ? eng::Color::White() : grey);
        }
        EXPECT_EQ(item.img->sprite, faces[static_cast<std::size_t>(Shop::kPreviewHand[3])]);
    }
    // If both decks had the same pictures, the comparisons above could not tell them apart.
    EXPECT_NE(shop().decks[2]->fan[0]->sprite, shop().decks[3]->fan[0]->sprite);

    // Both cards of the pair show the same back: one in the fan, one as the main picture.
    const ShopItem& back = *shop().backs[3];  // back 1, locked
    ASSERT_EQ(back.fan.size(), 1u);
    EXPECT_EQ(back.fan[0]->sprite, eng::Resources::Load("Back/1"));
    EXPECT_EQ(back.img->sprite, eng::Resources::Load("Back/1"));
    EXPECT_EQ(back.fan[0]->color, grey);
    // Stepped on, each slot's fan follows its picture.
    ASSERT_TRUE(app.Tap("Shop/Body/Backs/Next"));
    // Next raises the offset by one, so back 1 moves from slot 3 to slot 2, still locked and grey.
    EXPECT_EQ(shop().backs[2]->fan[0]->sprite, eng::Resources::Load("Back/1"));
    EXPECT_EQ(shop().backs[2]->fan[0]->color, grey);
}

TEST_F(Screens, TableSetsGiveEveryBackgroundAndClothPair) {
    // The sample fits a background of set % 5 and a cloth of (set % 5 + set / 5) % 5: set 7 gives
    // 2 and (2 + 1) % 5 = 3, set 24 gives 4 and (4 + 4) % 5 = 3. Under that rule the sets 0 to 24
    // reach each of the 25 pairs once.
    const std::vector<std::array<int, 3>> sets = {{0, 0, 0},  {1, 1, 1},  {4, 4, 4},
                                                  {5, 0, 1},  {7, 2, 3},  {9, 4, 0},
                                                  {10, 0, 2}, {14, 4, 1}, {24, 4, 3}};
    for (const auto& [set, bg, cloth] : sets) {
        Shop::SetTable(set);
        EXPECT_EQ(eng::Prefs::GetInt("TableSet", -1), set);
        EXPECT_EQ(SkinManager::GetBG(), bg) << set;
        EXPECT_EQ(SkinManager::GetTable(), cloth) << set;
    }
}

TEST_F(Screens, StripsWrapBothWaysAndChoicesShowAtTheNextTable) {
    Open(shopPanel);
    const int tables = static_cast<int>(shop().tablesSprite.size());
    const int start = shop().tablesOffset();
    // As many steps as there are table sets lead once round the ring and back to the start.
    for (int i = 0; i < tables; ++i) ASSERT_TRUE(app.Tap("Shop/Body/Tables/Next"));
    EXPECT_EQ(shop().tablesOffset(), start);
    while (shop().tablesOffset() != 0) shop().NextTable();
    // From offset 0 a step back must wrap to the last set and not go to -1.
    ASSERT_TRUE(app.Tap("Shop/Body/Tables/Prev"));
    EXPECT_EQ(shop().tables[0]->img->sprite,
              shop().tablesSprite[static_cast<std::size_t>(tables - 1)]);

    // Table set 7 in slot 2 after paging, and back 4 beside the chosen back.
    while (shop().tablesOffset() != 5) shop().NextTable();
    Avatar::SetPlayerGold(100000);
    // Offset 5 plus slot 2 is set 7.
    ASSERT_TRUE(app.Tap("Shop/Body/Tables/2"));
    EXPECT_TRUE(Shop::TableUnlocked(7));
    while (shop().backsOffset() != 2) shop().NextBack();
    // Offset 2 plus slot 2 is back 4.
    ASSERT_TRUE(app.Tap("Shop/Body/Backs/2"));
    EXPECT_EQ(SkinManager::GetBack(), 4);
    EXPECT_EQ(Avatar::GetPlayerGold(), 100000 - economy::kTablesCost[7] - economy::kBacksCost[4]);

    eng::Prefs::SetInt("TutorialCompleted", 1);
    app.engine().LoadScene("Gameplay");
    app.Frames(3);
    ASSERT_NE(SkinManager::instance, nullptr);
    // Set 7 is background 2 with cloth 3; the gameplay scene's skin manager shows the pictures of
    // the stored choices.
    EXPECT_EQ(SkinManager::instance->BG->sprite, eng::Resources::Load("BG/2"));
    EXPECT_EQ(SkinManager::instance->Table->sprite, eng::Resources::Load("Table/3"));
    EXPECT_EQ(SkinManager::GetBackSprite(), eng::Resources::Load("Back/4"));
}

TEST_F(Screens, ProfileCentresTheChosenAvatarAndUnlocksAtExactlyItsLevel) {
    Open(profilePanel);
    const std::size_t n = profile().avatarsSprite.size();
    EXPECT_EQ(profile().avatars[2]->img->sprite, profile().avatarsSprite[0]);
    EXPECT_TRUE(profile().avatars[2]->checkObj->activeSelf());
    // Avatar 0 is centred in slot 2, so the two slots before it wrap to the last two avatars.
    EXPECT_EQ(profile().avatars[0]->img->sprite, profile().avatarsSprite[n - 2]);
    EXPECT_EQ(profile().avatars[1]->img->sprite, profile().avatarsSprite[n - 1]);
    // Slot 3 shows avatar 1, locked: the level it needs on the badge, the picture grey.
    const int need = economy::kAvatarsCost[1];
    EXPECT_TRUE(profile().avatars[3]->costObj->activeSelf());
    const auto pack = eng::Resources::LoadBytes("gameTexts");
    ASSERT_TRUE(pack.has_value());
    for (int language = 0; language < 8; ++language) {
        // The badge holds finished text, so Refresh must write it again after each change of
        // language.
        LanguagePack::Create(*pack, language, "default");
        profile().Refresh();
        const std::string badge = profile().avatars[3]->costText->text();
        EXPECT_EQ(badge,
                  LanguagePack::Format(LanguagePack::GetTranslatedString("TID_LEVEL_N", "default"),
                                       std::to_string(need)));
        // The expected text above comes from the same lookup, so it would match a missing
        // translation too. These checks ask for the number and at least three more bytes around
        // it.
        EXPECT_NE(badge.find(std::to_string(need)), std::string::npos) << badge;
        EXPECT_GT(badge.size(), std::to_string(need).size() + 2) << "a word with the number";
        if (language == 0) {
            EXPECT_EQ(badge, "Level " + std::to_string(need));
        }
    }
    LanguagePack::Reset();

    // Written straight to the setting, which skips the achievement checks that
    // Avatar::SetPlayerLevel runs.
    eng::Prefs::SetInt("TotalLevel", need - 1);
    ASSERT_TRUE(app.Tap("Profile/Body/Avatars/3"));
    EXPECT_EQ(Avatar::GetAvatar(), 0) << "locked: the touch is ignored";
    eng::Prefs::SetInt("TotalLevel", need);
    ASSERT_TRUE(app.Tap("Profile/Body/Avatars/3"));
    EXPECT_EQ(Avatar::GetAvatar(), 1);
    EXPECT_TRUE(profile().avatars[3]->checkObj->activeSelf());
    EXPECT_FALSE(profile().avatars[3]->costObj->activeSelf());
    EXPECT_FALSE(profile().avatars[2]->checkObj->activeSelf());

    const int start = profile().avatarsOffset();
    for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(app.Tap("Profile/Body/Avatars/Next"));
    EXPECT_EQ(profile().avatarsOffset(), start);
    while (profile().avatarsOffset() != 0) profile().NextAvatar();
    ASSERT_TRUE(app.Tap("Profile/Body/Avatars/Prev"));
    EXPECT_EQ(profile().avatars[0]->img->sprite, profile().avatarsSprite[n - 1]);

    // Shown again, the strip centres the new choice.
    Back();
    Open(profilePanel);
    EXPECT_EQ(profile().avatars[2]->img->sprite, profile().avatarsSprite[1]);
}

TEST_F(Screens, ProfileShowsTheBestHandWithTheChosenDeck) {
    Open(profilePanel);
    // Without a stored hand the five places show card backs and the name is a question mark.
    for (eng::Image* card : profile().bestCards)
        EXPECT_EQ(card->sprite, SkinManager::GetBackSprite());
    EXPECT_EQ(profile().bestText->text(),
              LanguagePack::GetTranslatedString("TID_BESTHAND", "default") + " - <i>?</i>");

    Back();
    // Changed while the panel is closed; opening it again reads the deck, the cards and the rank.
    SkinManager::SetDeck(3);
    StatManager::SetBestHand("12;25;38;51;11");
    StatManager::SetBestHandRank(11);  // four aces with a king
    Open(profilePanel);
    // 12, 25, 38 and 51 are rank 12 in suits 0 to 3, the four aces; 11 is the king of suit 0.
    const std::vector<int> ids = {12, 25, 38, 51, 11};
    const auto faces = eng::Resources::LoadDeck("Deck/3");
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(profile().bestCards[i]->sprite, faces[static_cast<std::size_t>(ids[i])]);
    EXPECT_EQ(profile().bestText->text(),
              LanguagePack::GetTranslatedString("TID_BESTHAND", "default") + " - <i>" +
                  LanguagePack::GetTranslatedString("TID_RANKING_2", "default") + "</i>");

    // A stored hand that cannot be read shows as none yet, not as blank cards.
    const struct {
        const char* hand;
        int rank;
    } unreadable[] = {
        {"12;25", 11}, {"12;25;38;51;99", 11}, {"12;25;38;x;11", 11}, {"12;25;38;51;11", 0}};
    // Each entry breaks one rule: five cards, ids up to 51, numbers only, and a rank other than 0.
    for (const auto& u : unreadable) {
        SCOPED_TRACE(u.hand);
        Back();
        StatManager::SetBestHand(u.hand);
        StatManager::SetBestHandRank(u.rank);
        Open(profilePanel);
        for (eng::Image* card : profile().bestCards)
            EXPECT_EQ(card->sprite, SkinManager::GetBackSprite());
        EXPECT_EQ(profile().bestText->text(),
                  LanguagePack::GetTranslatedString("TID_BESTHAND", "default") + " - <i>?</i>");
    }
}

TEST_F(Screens, NameFieldStoresAsTypedUpToSixteenCharacters) {
    Open(profilePanel);
    auto* field = app.Find("Profile/Body/Player/Name")->GetComponent<eng::InputField>();
    // No name typed yet: the field is empty under its placeholder, the
    // default name stands in (English without a pack), and nothing is stored.
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(Avatar::GetPlayerName(), "Player");
    Back();
    Open(profilePanel);
    EXPECT_FALSE(Avatar::HasPlayerName()) << "opening the profile stores no name";
    // The limit counts characters and not bytes: Ñandú and the space make 6, the opening tag 9,
    // Zoë 12 and the closing tag 16, so the rest is cut.
    ASSERT_TRUE(app.Type("Profile/Body/Player/Name", "Ñandú <i>Zoë</i> the Great"));
    EXPECT_EQ(Avatar::GetPlayerName(), "Ñandú <i>Zoë</i>");
    EXPECT_EQ(field->textComponent->runs().size(), 1u) << "the field shows the markup as typed";
    // An empty name is a stored name: it does not bring the default back, unlike a name never set.
    field->SetText("");
    EXPECT_EQ(Avatar::GetPlayerName(), "") << "an empty name is kept";

    // A longer name stored earlier is shown cut but stays as stored until edited.
    Back();
    Avatar::SetPlayerName("A name of twenty-two!");
    Open(profilePanel);
    EXPECT_EQ(Avatar::GetPlayerName(), "A name of twenty-two!");
}

TEST_F(Screens, AchievementRowsShowGoalRewardColourAndProgress) {
    // The product comes before the division, since 99 / 100 alone would be 0 in integers.
    StatManager::SetNumFolds(economy::kAchiVal[1] * 99 / 100);  // id 0 complete, id 1 at 99 %
    ASSERT_TRUE(AM::IsCompleted(0));
    // The flag is set without its counter, so the row has to draw completion from the flag.
    eng::Prefs::SetInt("Achievement" + std::to_string(AM::Achi_PlayHands0),
                       1);  // complete, no hand counted
    Open(achiPanel);
    auto* screen = achiPanel->node().GetComponent<Achievements>();
    ASSERT_EQ(screen->achi.size(), 40u);
    AchiItem& full = *screen->achi[0];
    AchiItem& almost = *screen->achi[1];
    // Index 1 of the colours is for complete rows, index 0 for open ones, and the open row's coin
    // is index 0 as well.
    EXPECT_EQ(full.reward->color, screen->textColors[1]);
    EXPECT_EQ(full.bar->fillAmount, 1);
    EXPECT_EQ(full.icon->sprite, eng::Resources::Load("Achievements/0"));
    EXPECT_EQ(almost.reward->color, screen->textColors[0]);
    EXPECT_EQ(almost.coin->sprite, screen->coinSprites[0]);
    EXPECT_NEAR(almost.bar->fillAmount, 0.99, 0.005);
    EXPECT_EQ(almost.icon->sprite, eng::Resources::Load("AchievementsEmpty/1"));
    EXPECT_EQ(almost.reward->text(), std::to_string(economy::kAchiReward[1]));
    EXPECT_EQ(almost.desc->text(), AM::GetAchiText(1));
    EXPECT_NE(almost.desc->text().find(std::to_string(economy::kAchiVal[1])), std::string::npos);
    EXPECT_EQ(screen->achi[39]->header->text(), AM::GetAchiHeader(39));
    EXPECT_EQ(almost.count->text(), std::to_string(economy::kAchiVal[1] * 99 / 100) + " / " +
                                        std::to_string(economy::kAchiVal[1]));
    // A complete row shows its goal as the count, even where the counter has gone past it or, as
    // for the hands below, is still at 0.
    EXPECT_EQ(full.count->text(),
              std::to_string(economy::kAchiVal[0]) + " / " + std::to_string(economy::kAchiVal[0]));
    const std::string handsGoal = std::to_string(economy::kAchiVal[AM::Achi_PlayHands0]);
    EXPECT_EQ(screen->achi[AM::Achi_PlayHands0]->count->text(), handsGoal + " / " + handsGoal);
    EXPECT_FALSE(screen->achi[AM::Achi_WinStreak0]->count->node().activeSelf())
        << "a streak has no lasting count";
    EXPECT_NE(TextAt("Achievements/Bar/Summary")->text().find("2/40"), std::string::npos);

    // Goals quick play cannot reach say which set-up option does; no other row has the line.
    for (int id = 0; id < AM::AchiCount; ++id) {
        const auto& custom = economy::kCustomGameAchi;
        const bool needsSetUp = std::find(custom.begin(), custom.end(), id) != custom.end();
        AchiItem& row = *screen->achi[static_cast<std::size_t>(id)];
        // A row may have no such line or a hidden one; both count as not shown.
        EXPECT_EQ(row.how != nullptr && row.how->node().activeSelf(), needsSetUp) << id;
        if (row.how != nullptr) {
            EXPECT_EQ(row.how->text(), Achievements::HowToReach(id)) << id;
        }
    }

    // Scrolled down and opened again: back at the first row.
    screen->scroll->SetVerticalNormalizedPosition(0);
    Back();
    Open(achiPanel);
    // Position 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(screen->scroll->verticalNormalizedPosition(), 1);
}

}  // namespace

namespace {

// One run of the label's own style holding exactly the text given.
void ExpectLiteral(const eng::Text& label, const std::string& text) {
    // ASSERT leaves only this helper, not the calling test; it guards the runs()[0] below against
    // an empty list.
    ASSERT_EQ(label.runs().size(), 1u) << label.text();
    EXPECT_EQ(label.runs()[0].text, text);
    EXPECT_FALSE(label.runs()[0].hasColor);
    EXPECT_FALSE(label.runs()[0].italic);
}

// In every language: the stake goals name the set-up option, the stack goals
// the starting chips whose six seats hold more than the goal.
TEST_F(Screens, GoalsOutOfQuickPlayTellTheSetUpOptionThatReachesThem) {
    const auto pack = eng::Resources::LoadBytes("gameTexts");
    ASSERT_TRUE(pack.has_value());
    for (int language = 0; language < 8; ++language) {
        LanguagePack::Create(*pack, language, "default");
        const std::string lang = LanguagePack::GetTranslatedString("TID_LANGUAGE_NAME", "default");
        // Hands and the third stack goal are within reach of quick play, so there is nothing to
        // tell.
        EXPECT_EQ(Achievements::HowToReach(AM::Achi_PlayHands0), "") << lang;
        EXPECT_EQ(Achievements::HowToReach(AM::Achi_HaveChips0 + 2), "") << lang;
        const std::string played = Achievements::HowToReach(AM::Achi_PlayStakes);
        const std::string won = Achievements::HowToReach(AM::Achi_WinStakes);
        // A text without translation would show its TID_ key; the two stake goals must also differ
        // from each other.
        EXPECT_FALSE(played.empty() || played.find("TID_") != std::string::npos) << lang;
        EXPECT_FALSE(won.empty() || won == played) << lang;
        // Six seats of 25,000 hold 150,000 chips, and of 50,000 they hold 300,000.
        EXPECT_NE(Achievements::HowToReach(AM::Achi_HaveChips0 + 3).find(numbers::Grouped(25000)),
                  std::string::npos)
            << lang;
        EXPECT_NE(Achievements::HowToReach(AM::Achi_HaveChips0 + 4).find(numbers::Grouped(50000)),
                  std::string::npos)
            << lang;
    }
    LanguagePack::Reset();
}

TEST_F(Screens, NamesWithMarkupDrawLiterallyOnTheHeaderTheSeatAndTheHintLine) {
    // The name closes a colour it never opened and then opens two styles, so a label that read
    // tags would break into other runs or lose characters.
    const std::string name = "</color><color=#ff0000ff><i>Eve";
    auto* header = app.engine().sceneRoot().CreateChild("Header")->AddComponent<Avatar>();
    // A bare header with just the name label; SetPlayerName must reach it without a frame in
    // between.
    header->name = header->node().AddComponent<eng::Text>();
    Avatar::SetPlayerName(name);
    ExpectLiteral(*header->name, name);

    eng::Prefs::SetInt("TutorialCompleted", 1);
    app.engine().LoadScene("Gameplay");
    // FoldAction below is meant for seat 0, so frames run until the table awaits that seat;
    // instance may still be null in the first of them.
    ASSERT_TRUE(app.RunUntil(
        [] {
            return GameManager::instance != nullptr && GameManager::instance->awaitedSeat() == 0;
        },
        120));
    ExpectLiteral(*app.Find("Table/Seats/0/Nameplate/Name")->GetComponent<eng::Text>(), name);
    GameManager::instance->FoldAction();
    app.Frames(1);
    const eng::Text& hint = *app.Find("HUD/Hint/Text")->GetComponent<eng::Text>();
    // ExpectLiteral does not serve here: it wants a run without a colour, and this line has one of
    // its own.
    ASSERT_EQ(hint.runs().size(), 1u) << hint.text();
    EXPECT_EQ(
        hint.runs()[0].text,
        LanguagePack::Format(LanguagePack::GetTranslatedString("TID_LINE_FOLD", "default"), name));
    EXPECT_EQ(hint.runs()[0].color, eng::Color::Hex(0xff8a7aff)) << "the line keeps its own colour";
}

}  // namespace

namespace {

// Everything the player earned and chose is in the settings file: a new
// process finds it as it was left.
TEST(Restart, ProgressSurvivesARestartOfTheGame) {
    eng::LogCapture quiet;
    const std::string file = ::testing::TempDir() + "progress_restart.db";
    // A file left by an earlier run would bring old progress into the first app.
    std::remove(file.c_str());
    eng::HeadlessApp::Options options;
    options.storePath = file;
    // On the heap, so that the first app can be ended before the second opens the same file.
    auto first = std::make_unique<eng::HeadlessApp>(options);
    first->engine().RegisterScene("Empty", [](eng::Node&) { EnsureServices(); });
    first->engine().LoadScene("Empty");
    StatManager::SetHandsWon(economy::kAchiVal[25]);
    AM::CompleteAchievement(AM::Achi_WinRepetable, 3);
    // Read before the direct unlock and the choices below, none of which may cost gold.
    const int gold = Avatar::GetPlayerGold();
    Shop::UnlockBack(2);
    SkinManager::SetBack(2);
    Shop::SetTable(7);
    Avatar::SetAvatar(1);
    Avatar::SetPlayerName("Zoë");
    first->Frames(1);
    first.reset();

    eng::HeadlessApp second(options);
    second.engine().RegisterScene("Empty", [](eng::Node&) { EnsureServices(); });
    second.engine().LoadScene("Empty");
    EXPECT_TRUE(AM::IsCompleted(25));
    StatManager::SetHandsWon(economy::kAchiVal[25] + 1);
    EXPECT_EQ(Avatar::GetPlayerGold(), gold) << "a stored completion never pays twice";
    EXPECT_EQ(Avatar::GetPlayerLevel(), 3);
    EXPECT_TRUE(Shop::BackUnlocked(2));
    EXPECT_EQ(SkinManager::GetBack(), 2);
    EXPECT_EQ(Shop::GetTable(), 7);
    // 7 % 5 is 2, so the background comes from the table set.
    EXPECT_EQ(SkinManager::GetBG(), 2);
    EXPECT_EQ(Avatar::GetAvatar(), 1);
    EXPECT_EQ(Avatar::GetPlayerName(), "Zoë");
    std::remove(file.c_str());
}

}  // namespace
