#include "scenes/progress_screens.h"

#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/widgets.h"
#include "progress/achievement_manager.h"
#include "progress/achievements.h"
#include "progress/avatar.h"
#include "progress/economy.h"
#include "progress/profile.h"
#include "progress/shop.h"
#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"
#include "shell/menu_root.h"

namespace ui {
namespace {

using eng::Vec2;

constexpr Vec2 kFrameSize{1200, 680};
constexpr int kSlots = 5;
constexpr float kStripSpacing = 150;
const eng::Color kGoldColor = eng::Color::Hex(0xffd35cff);
const eng::Color kDoneColor = eng::Color::Hex(0x7ee08aff);
const eng::Color kSubtleColor = eng::Color::Hex(0xc9d3e6ff);

std::string Numbered(const std::string& folder, int k) { return folder + std::to_string(k); }

std::vector<eng::SpriteRef> Pictures(const std::string& folder, int count) {
    std::vector<eng::SpriteRef> out;
    for (int k = 0; k < count; ++k) out.push_back(eng::Resources::Load(Numbered(folder, k)));
    return out;
}

template <std::size_t N>
std::vector<int> List(const std::array<int, N>& values) {
    return {values.begin(), values.end()};
}

void GoBack() {
    if (MenuRoot::instance != nullptr) MenuRoot::instance->Back();
}

eng::Node* Box(eng::Node& parent, const std::string& name, Vec2 at, Vec2 size) {
    eng::Node* n = parent.CreateChild(name);
    n->sizeDelta = size;
    return At(n, at.x, at.y);
}

// The frame every progression screen shares: a titled box with a back button.
eng::Node* ScreenFrame(GenericPanel& panel, const std::string& titleTid) {
    eng::Node* box = Frame(panel.node(), "Frame", kFrameSize);
    At(&Title(*box, "Title", titleTid)->node(), 0, -kFrameSize.y / 2 + 52);
    IconButton(*box, "Back", "UI/icon_back", GoBack, false);
    At(box->child("Back"), -kFrameSize.x / 2 + 70, -kFrameSize.y / 2 + 54);
    return box;
}

// A coin and an amount, the amount left-aligned after the coin.
eng::Text* CoinAmount(eng::Node& parent, const std::string& name, Vec2 at, int fontSize, eng::Image** coinOut = nullptr) {
    eng::Node* n = Box(parent, name, at, {200, 48});
    eng::Node* coin = n->CreateChild("Coin");
    coin->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 40});
    eng::Image* coinImage = AddPicture(*coin, "UI/coin", kGoldColor);
    coinImage->preserveAspect = true;
    if (coinOut != nullptr) *coinOut = coinImage;
    eng::Text* t = PlainLabel(*n, "Amount", "", fontSize, {150, 44});
    t->node().Place({0, 0.5f}, {0, 0.5f}, {48, 0}, {150, 44});
    t->alignment = eng::Align::Left;
    t->bold = true;
    t->color = kGoldColor;
    return t;
}

// One slot of a strip: picture, grey price badge and check mark.
ShopItem* Slot(eng::Node& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& badgeIcon,
               std::function<void()> onClick) {
    eng::Node* n = Box(parent, name, at, {size.x + 16, size.y + 16});
    auto* frame = AddPicture(*n, "UI/nameplate", eng::Color::Hex(0x00000060));
    frame->raycastTarget = true;
    frame->color = eng::Color::Hex(0xffffff60);
    auto* item = n->AddComponent<ShopItem>();
    eng::Node* pic = Box(*n, "Img", {0, 0}, size);
    item->img = pic->AddComponent<eng::Image>();
    item->img->preserveAspect = true;

    eng::Node* cost = n->CreateChild("Cost");
    cost->Place({0.5f, 1}, {0.5f, 0.5f}, {0, -6}, {std::max(size.x, 116.f), 40});
    AddPicture(*cost, "UI/bet_pill", eng::Color::Hex(0x000000c0))->preserveAspect = false;
    eng::Node* icon = cost->CreateChild("Icon");
    icon->Place({0, 0.5f}, {0, 0.5f}, {6, 0}, {30, 30});
    AddPicture(*icon, badgeIcon, kGoldColor)->preserveAspect = true;
    item->costText = PlainLabel(*cost, "Text", "", kSmallFont, {70, 34});
    item->costText->node().Place({0, 0.5f}, {0, 0.5f}, {38, 0}, {std::max(size.x, 116.f) - 46, 34});
    item->costText->bold = true;
    item->costText->color = kGoldColor;
    item->costObj = cost;

    eng::Node* check = n->CreateChild("Check");
    check->Place({1, 0}, {0.5f, 0.5f}, {-8, 8}, {44, 44});
    AddPicture(*check, "UI/icon_check", kDoneColor)->preserveAspect = true;
    item->checkObj = check;
    check->SetActive(false);

    // No click sound: a purchase plays its own, and a touch that changes nothing stays silent.
    auto* b = n->AddComponent<eng::Button>();
    b->targetGraphic = frame;
    b->onClick.AddListener(std::move(onClick));
    return item;
}

// A strip of kSlots slots between two arrows; click(i) gets the slot index.
std::vector<ShopItem*> Strip(eng::Node& parent, const std::string& name, Vec2 at, Vec2 slotSize,
                             const std::string& badgeIcon, const std::function<void(int)>& click,
                             std::function<void()> prev, std::function<void()> next) {
    eng::Node* strip = Box(parent, name, at, {kStripSpacing * kSlots + 200, slotSize.y + 24});
    std::vector<ShopItem*> slots;
    for (int i = 0; i < kSlots; ++i) {
        const float x = kStripSpacing * (static_cast<float>(i) - (kSlots - 1) / 2.f);
        slots.push_back(Slot(*strip, std::to_string(i), {x, 0}, slotSize, badgeIcon, [click, i] { click(i); }));
    }
    const float arrowX = kStripSpacing * (kSlots - 1) / 2.f + 130;
    IconButton(*strip, "Prev", "UI/arrow_left", std::move(prev));
    At(strip->child("Prev"), -arrowX, 0);
    IconButton(*strip, "Next", "UI/arrow_right", std::move(next));
    At(strip->child("Next"), arrowX, 0);
    return slots;
}

// Keeps the shop's gold counter in step with the profile gold.
class GoldCounter : public eng::Component {
public:
    eng::Text* text = nullptr;
    void Update() override {
        const std::string gold = std::to_string(Avatar::GetPlayerGold());
        if (text != nullptr && text->text() != gold) text->SetText(gold);
    }
};

// The level on the profile screen, read each time the screen opens.
class LevelShown : public eng::Component {
public:
    eng::Text* text = nullptr;
    void OnEnable() override {
        if (text != nullptr) text->SetText(std::to_string(Avatar::GetPlayerLevel()));
    }
};

}  // namespace

GenericPanel* BuildShopPanel(eng::Node& parent) {
    GenericPanel* panel = ScreenPanel(parent, "Shop");
    eng::Node* box = ScreenFrame(*panel, "TID_SHOP");
    auto* shop = panel->node().AddComponent<Shop>();

    eng::Text* gold = CoinAmount(*box, "Gold", {kFrameSize.x / 2 - 170, -kFrameSize.y / 2 + 54}, 32);
    box->AddComponent<GoldCounter>()->text = gold;
    eng::Text* info = Label(*box, "Info", "TID_SHOP_INFO", kSmallFont, {900, 36});
    info->color = kSubtleColor;
    At(&info->node(), 0, -kFrameSize.y / 2 + 108);

    // Each strip with its caption in a column on the left.
    const float stripX = 100;
    const struct {
        const char* name;
        const char* tid;
        float y;
        Vec2 slot;
    } rows[3] = {{"Decks", "TID_DECKS", -115, {96, 134}},
                 {"Backs", "TID_CARDBACKS", 60, {96, 134}},
                 {"Tables", "TID_TABLES", 232, {128, 72}}};
    for (const auto& r : rows) {
        eng::Text* caption = Label(*box, std::string(r.name) + "Caption", r.tid, kBodyFont, {190, 80});
        caption->bold = true;
        caption->wrap = true;
        caption->alignment = eng::Align::Left;
        caption->node().Place({0, 0.5f}, {0, 0.5f}, {28, r.y}, {190, 80});
    }
    shop->decks = Strip(*box, "Decks", {stripX, rows[0].y}, rows[0].slot, "UI/coin",
                        [shop](int i) { shop->ClickDeck(i); }, [shop] { shop->PrevDeck(); },
                        [shop] { shop->NextDeck(); });
    shop->backs = Strip(*box, "Backs", {stripX, rows[1].y}, rows[1].slot, "UI/coin",
                        [shop](int i) { shop->ClickBack(i); }, [shop] { shop->PrevBack(); },
                        [shop] { shop->NextBack(); });
    shop->tables = Strip(*box, "Tables", {stripX, rows[2].y}, rows[2].slot, "UI/coin",
                         [shop](int i) { shop->ClickTable(i); }, [shop] { shop->PrevTable(); },
                         [shop] { shop->NextTable(); });

    // A deck is previewed by its ace of spades, the card its sheet is known by.
    for (int k = 0; k < static_cast<int>(economy::kDecksCost.size()); ++k) {
        const auto faces = eng::Resources::LoadDeck(Numbered("Deck/", k));
        shop->decksSprite.push_back(faces.size() == 52 ? faces[51] : nullptr);
    }
    shop->backsSprite = Pictures("Back/", static_cast<int>(economy::kBacksCost.size()));
    shop->tablesSprite = Pictures("TableSets/", static_cast<int>(economy::kTablesCost.size()));
    shop->decksCost = List(economy::kDecksCost);
    shop->backsCost = List(economy::kBacksCost);
    shop->tablesCost = List(economy::kTablesCost);
    shop->buySound = eng::Resources::LoadClip("sounds/buy");
    return panel;
}

GenericPanel* BuildProfilePanel(eng::Node& parent) {
    GenericPanel* panel = ScreenPanel(parent, "Profile");
    eng::Node* box = ScreenFrame(*panel, "TID_PROFILE");
    auto* profile = panel->node().AddComponent<Profile>();

    // Name row: caption, field, and the level on its badge at the right.
    const float nameY = -176;
    eng::Text* caption = Label(*box, "NameCaption", "TID_NAME", kBodyFont, {200, 48});
    caption->bold = true;
    caption->alignment = eng::Align::Right;
    At(&caption->node(), -400, nameY);
    eng::Node* field = Box(*box, "Name", {-40, nameY}, {480, 68});
    AddPicture(*field, "UI/slider_track", eng::Color::Hex(0x0d1526ff))->raycastTarget = true;
    auto* input = field->AddComponent<eng::InputField>();
    eng::Text* typed = PlainLabel(*field, "Text", "", 30, {440, 56});
    typed->alignment = eng::Align::Left;
    typed->richText = false;
    typed->node().Stretch(20, 6, 20, 6);
    eng::Text* hint = Label(*field, "Placeholder", "TID_NAME_PLACEHOLDER", 26, {440, 56});
    hint->alignment = eng::Align::Left;
    hint->color = eng::Color::Hex(0xffffff70);
    hint->node().Stretch(20, 6, 20, 6);
    input->textComponent = typed;
    input->placeholder = &hint->node();
    input->characterLimit = Profile::kNameLimit;
    input->onValueChanged.AddListener([profile](const std::string& v) { profile->SetName(v); });
    profile->nameInput = input;

    eng::Node* level = Box(*box, "Level", {380, nameY}, {240, 72});
    eng::Node* badge = level->CreateChild("Badge");
    badge->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 72});
    AddPicture(*badge, "UI/level_badge", kGoldColor)->preserveAspect = true;
    eng::Text* levelValue = PlainLabel(*badge, "Value", "", 24, {60, 40});
    levelValue->bold = true;
    At(&levelValue->node(), 0, 0);
    eng::Text* levelCaption = Label(*level, "Caption", "TID_LEVEL", kBodyFont, {160, 48});
    levelCaption->alignment = eng::Align::Left;
    levelCaption->node().Place({0, 0.5f}, {0, 0.5f}, {84, 0}, {156, 48});
    level->AddComponent<LevelShown>()->text = levelValue;

    // Avatar strip: a locked avatar shows the level it needs on its badge.
    eng::Text* avatarCaption = Label(*box, "AvatarCaption", "TID_AVATAR", kBodyFont, {300, 40});
    avatarCaption->bold = true;
    At(&avatarCaption->node(), 0, -96);
    profile->avatars = Strip(*box, "Avatars", {0, 10}, {118, 118}, "UI/icon_lock",
                             [profile](int i) { profile->ClickAvatar(i); }, [profile] { profile->PrevAvatar(); },
                             [profile] { profile->NextAvatar(); });
    profile->avatarsSprite = Pictures("Avatars/", static_cast<int>(economy::kAvatarsCost.size()));
    profile->avatarsCost = List(economy::kAvatarsCost);

    // Best hand: five cards of the chosen deck and the hand's name.
    eng::Node* best = Box(*box, "BestHand", {0, 200}, {5 * 112, 150});
    for (int i = 0; i < 5; ++i) {
        eng::Node* card = Box(*best, std::to_string(i), {112.f * (static_cast<float>(i) - 2.f), 0}, {100, 140});
        auto* img = card->AddComponent<eng::Image>();
        img->preserveAspect = true;
        profile->bestCards.push_back(img);
    }
    profile->bestText = PlainLabel(*box, "BestText", "", kBodyFont, {900, 44});
    At(&profile->bestText->node(), 0, 298);
    return panel;
}

GenericPanel* BuildAchievementsPanel(eng::Node& parent) {
    GenericPanel* panel = ScreenPanel(parent, "Achievements");
    eng::Node* box = ScreenFrame(*panel, "TID_ACHIEVEMENTS");
    auto* screen = panel->node().AddComponent<Achievements>();
    screen->summary = PlainLabel(*box, "Summary", "", kBodyFont, {300, 44});
    screen->summary->alignment = eng::Align::Right;
    screen->summary->color = kSubtleColor;
    At(&screen->summary->node(), kFrameSize.x / 2 - 190, -kFrameSize.y / 2 + 54);
    screen->textColors = {kTextColor, kGoldColor};
    const eng::SpriteRef coin = eng::Resources::Load("UI/coin");
    screen->coinSprites = {coin, coin};

    constexpr float kRowHeight = 104;
    constexpr float kRowWidth = 1080;
    eng::Node* view = Box(*box, "Scroll", {0, 46}, {kRowWidth + 20, kFrameSize.y - 150});
    eng::Node* content = view->CreateChild("Content");
    content->anchorMin = {0, 0};
    content->anchorMax = {1, 0};
    content->pivot = {0.5f, 0};
    content->sizeDelta = {0, kRowHeight * AchievementManager::AchiCount};
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content;
    screen->scroll = scroll;

    for (int id = 0; id < AchievementManager::AchiCount; ++id) {
        eng::Node* row = content->CreateChild(std::to_string(id));
        row->anchorMin = {0.5f, 0};
        row->anchorMax = {0.5f, 0};
        row->pivot = {0.5f, 0};
        row->anchoredPosition = {0, kRowHeight * static_cast<float>(id) + 4};
        row->sizeDelta = {kRowWidth, kRowHeight - 8};
        AddPicture(*row, "UI/nameplate", eng::Color::Hex(0x00000050))->color = eng::Color::Hex(0xffffff40);
        auto* item = row->AddComponent<AchiItem>();

        eng::Node* medal = row->CreateChild("Icon");
        medal->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {84, 84});
        item->icon = medal->AddComponent<eng::Image>();
        item->icon->preserveAspect = true;

        item->header = PlainLabel(*row, "Header", "", 28, {560, 38});
        item->header->node().Place({0, 0}, {0, 0}, {112, 10}, {600, 38});
        item->header->alignment = eng::Align::Left;
        item->header->bold = true;
        item->desc = PlainLabel(*row, "Desc", "", kSmallFont, {560, 32});
        item->desc->node().Place({0, 0}, {0, 0}, {112, 52}, {600, 32});
        item->desc->alignment = eng::Align::Left;
        item->desc->color = kSubtleColor;

        eng::Node* track = row->CreateChild("Bar");
        track->Place({1, 0.5f}, {1, 0.5f}, {-170, 16}, {240, 20});
        AddPicture(*track, "UI/slider_track", eng::Color::Hex(0x20283aff));
        eng::Node* fill = track->CreateChild("Fill");
        fill->Stretch();
        item->bar = AddPicture(*fill, "UI/slider_fill", eng::Color::Hex(0x2e9e4fff));
        item->bar->type = eng::Image::Type::Filled;
        item->count = PlainLabel(*row, "Count", "", kSmallFont, {240, 32});
        item->count->node().Place({1, 0.5f}, {1, 0.5f}, {-170, -16}, {240, 32});
        item->count->alignment = eng::Align::Right;
        item->count->color = kSubtleColor;

        eng::Node* reward = row->CreateChild("Reward");
        reward->Place({1, 0.5f}, {1, 0.5f}, {-16, 0}, {140, 48});
        eng::Node* coinNode = reward->CreateChild("Coin");
        coinNode->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 40});
        item->coin = AddPicture(*coinNode, "UI/coin", kGoldColor);
        item->coin->preserveAspect = true;
        item->reward = PlainLabel(*reward, "Amount", "", 28, {92, 44});
        item->reward->node().Place({0, 0.5f}, {0, 0.5f}, {46, 0}, {94, 44});
        item->reward->alignment = eng::Align::Left;
        item->reward->bold = true;
        screen->achi.push_back(item);
    }
    return panel;
}

AchievementManager* BuildAchievementManager(eng::Node& parent) {
    eng::Node* n = parent.CreateChild("AchievementManager");
    n->Stretch();
    auto* manager = n->AddComponent<AchievementManager>();

    eng::Node* popup = n->CreateChild("Popup");
    popup->Place({0.5f, 0}, {0.5f, 0}, {0, 66}, {640, 116});
    manager->cg = popup->AddComponent<eng::CanvasGroup>();
    manager->cg->blocksRaycasts = false;  // play goes on beneath it
    AddPicture(*popup, "UI/popup", eng::Color::Hex(0x1c2a48f0));

    eng::Node* icon = popup->CreateChild("Icon");
    icon->Place({0, 0.5f}, {0, 0.5f}, {22, 0}, {88, 88});
    manager->achiImage = icon->AddComponent<eng::Image>();
    manager->achiImage->preserveAspect = true;

    manager->captionText = PlainLabel(*popup, "Caption", "", kSmallFont, {360, 30});
    manager->captionText->node().Place({0, 0}, {0, 0}, {126, 18}, {360, 30});
    manager->captionText->alignment = eng::Align::Left;
    manager->captionText->color = kSubtleColor;
    manager->achiText = PlainLabel(*popup, "Title", "", 32, {360, 44});
    manager->achiText->node().Place({0, 0}, {0, 0}, {126, 48}, {360, 44});
    manager->achiText->alignment = eng::Align::Left;
    manager->achiText->bold = true;
    manager->achiText->color = kGoldColor;

    eng::Image* coin = nullptr;
    manager->rewardText = CoinAmount(*popup, "Reward", {0, 0}, 32, &coin);
    manager->rewardText->node().parent()->Place({1, 0.5f}, {1, 0.5f}, {-12, 0}, {184, 48});
    manager->rewardCoin = &coin->node();
    manager->expText = PlainLabel(*popup, "Exp", "", 32, {140, 48});
    manager->expText->node().Place({1, 0.5f}, {1, 0.5f}, {-20, 0}, {140, 48});
    manager->expText->alignment = eng::Align::Right;
    manager->expText->bold = true;
    manager->expText->color = kDoneColor;

    manager->achiVal = List(economy::kAchiVal);
    manager->achiReward = List(economy::kAchiReward);
    manager->achiSprites = Pictures("Achievements/", AchievementManager::AchiCount);
    manager->achiEmptySprites = Pictures("AchievementsEmpty/", AchievementManager::AchiCount);
    manager->winAchiSprite = eng::Resources::Load("UI/won_hand");
    manager->achiSound = eng::Resources::LoadClip("sounds/achievement");
    popup->SetActive(false);
    return manager;
}

}  // namespace ui
