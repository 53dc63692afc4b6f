#include "scenes/progress_screens.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/widgets.h"
#include "lang/numbers.h"
#include "progress/achievement_manager.h"
#include "progress/achievements.h"
#include "progress/avatar.h"
#include "progress/economy.h"
#include "progress/profile.h"
#include "progress/shop.h"
#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"

namespace ui {
namespace {

using eng::Vec2;

constexpr int kSlots = 5;
constexpr float kStripSpacing = 160;
// A strip's arrows sit this far from its centre, clear of the widest slot.
constexpr float kArrowX = 2 * kStripSpacing + 125;
// The column at a plate's left that holds its caption, and the centre of a
// strip on the rest of the plate, right of the plate's centre.
constexpr float kCaptionX = 24;
constexpr float kCaptionWidth = 190;
constexpr float kStripX = 100;
const eng::Color kGoldColor = eng::Color::Hex(0xffd35cff);
const eng::Color kDoneColor = eng::Color::Hex(0x7ee08aff);
const eng::Color kSubtleColor = eng::Color::Hex(0xc9d3e6ff);
const eng::Color kWarningColor = eng::Color::Hex(0xff8a7aff);

// Resources are numbered from 0 without padding: \"Deck/\" and 3 give \"Deck/3\".
std::string Numbered(const std::string& folder, int k) {
    return folder + std::to_string(k);
}

std::vector<eng::SpriteRef> Pictures(const std::string& folder, int count) {
    std::vector<eng::SpriteRef> out;
    // A negative count is held at 0 before the cast. As an unsigned size it would turn into a huge
    // number and reserve would throw; the loop below simply doesn't run.
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k) out.push_back(eng::Resources::Load(Numbered(folder, k)));
    return out;
}

template <std::size_t N>
std::vector<int> List(const std::array<int, N>& values) {
    // The braces pick the constructor taking two iterators, since iterators can't be read as a
    // list of ints. The result is a copy the component owns.
    return {values.begin(), values.end()};
}

eng::Node* Box(eng::Node& parent, const std::string& name, Vec2 at, Vec2 size) {
    eng::Node* n = parent.CreateChild(name);
    n->sizeDelta = size;
    return At(n, at.x, at.y);
}

// Stacks a screen's plates down its body with equal gaps, the whole centred:
// the gaps grow with the height a taller canvas (4:3) leaves, up to a limit,
// instead of leaving a band empty above and below.
class StackPlates : public eng::Component {
public:
    // From the top down. The list has to be filled, and the plates given their heights, before the
    // first layout: a later change is not noticed until the height changes.
    std::vector<eng::Node*> plates;
    float top = 0;  // kept free above the first plate
    // Must not be above maxGap, or the clamp in Layout is undefined.
    float minGap = 12;
    float maxGap = 72;

    // Lays the plates out as the screen opens, so they don't wait for the first LateUpdate.
    // LateUpdate then follows changes of the canvas.
    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }

private:
    void Layout() {
        const float height = node().size().y - top;
        // LateUpdate comes here each frame, so the work is skipped while the height stays the
        // same.
        if (height == height_) return;
        height_ = height;
        float used = 0;
        for (const eng::Node* p : plates) used += p->sizeDelta.y;
        const float n = static_cast<float>(plates.size());
        // Space is shared among the gaps between the plates and those above and below, hence n +
        // 1. For the shop's plates of 190, 190 and 128 and a free height of 600, that is (600 -
        // 508) / 4 = 23.
        const float gap = std::clamp((height - used) / (n + 1), minGap, maxGap);
        // Centres the stack with the gap after the clamp. In the same example, with 40 kept free
        // at the top, the first plate starts at 40 + (92 - 46) / 2 = 63. If the plates don't fit,
        // the gap stays at its minimum and the excess is shared above and below, so the first
        // plate may rise into the free strip.
        float y = top + (height - used - gap * (n - 1)) / 2;
        for (eng::Node* p : plates) {
            // Anchored to the middle of the top edge, so y counts down from the top of the body.
            p->Place({0.5f, 0}, {0.5f, 0}, {0, y}, p->sizeDelta);
            y += p->sizeDelta.y + gap;
        }
    }

    // A value no ordinary height has, so the first call does a layout.
    float height_ = -1;
};

// A plate of the body, full width: the dark panel a group of controls sits on.
eng::Node* Plate(eng::Node& body, StackPlates& stack, const std::string& name, float height) {
    eng::Node* plate = Frame(body, name, {kMenuBodyWidth, height});
    // The order of the calls to Plate is the order of the plates on the screen. The position is
    // left to the stack, which reads the height given here.
    stack.plates.push_back(plate);
    return plate;
}

// A plate's caption, in the column at its left.
eng::Text* PlateCaption(eng::Node& plate, const std::string& tid) {
    // Leaves 12 above and below on the plate, whose size must therefore be set already.
    eng::Text* t = Label(plate, "Caption", tid, kBodyFont, {kCaptionWidth, plate.sizeDelta.y - 24});
    t->bold = true;
    t->wrap = true;
    t->alignment = eng::Align::Left;
    t->node().Place({0, 0.5f}, {0, 0.5f}, {kCaptionX, 0}, t->node().sizeDelta);
    return t;
}

// A coin and an amount, the amount left-aligned after the coin.
eng::Text* CoinAmount(eng::Node& parent, const std::string& name, Vec2 at, int fontSize,
                      eng::Image** coinOut = nullptr) {
    // The text is returned and not this box. To move coin and amount together, callers reach the
    // box as the parent of the text's node.
    eng::Node* n = Box(parent, name, at, {200, 48});
    eng::Node* coin = n->CreateChild("Coin");
    coin->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 40});
    eng::Image* coinImage = AddPicture(*coin, "UI/coin", kGoldColor);
    coinImage->preserveAspect = true;
    // For callers that need the coin by itself, as the achievement popup does; others leave the
    // argument out.
    if (coinOut != nullptr) *coinOut = coinImage;
    eng::Text* t = PlainLabel(*n, "Amount", "", fontSize, {150, 44});
    t->node().Place({0, 0.5f}, {0, 0.5f}, {48, 0}, {150, 44});
    t->alignment = eng::Align::Left;
    t->bold = true;
    t->color = kGoldColor;
    return t;
}

// How a strip's slot shows its item: one picture filling the slot, or a fan
// of cards, the picture the rightmost card on top of the others.
struct SlotLook {
    Vec2 size;
    int fanCards = 0;  // cards under the picture
    float rise = 0;    // how much higher the picture stands than the leftmost card
};

// A card's width for its height.
constexpr float kCardAspect = 180.f / 252.f;

// One slot of a strip: picture (with its fan), grey price badge and check mark.
ShopItem* Slot(eng::Node& parent, const std::string& name, Vec2 at, SlotLook look,
               const std::string& badgeIcon, std::function<void()> onClick) {
    const Vec2 size = look.size;
    eng::Node* n = Box(parent, name, at, {size.x + 16, size.y + 16});
    auto* frame = AddPicture(*n, "UI/nameplate", eng::Color::Hex(0x00000060));
    frame->raycastTarget = true;
    frame->color = eng::Color::Hex(0xffffff60);
    auto* item = n->AddComponent<ShopItem>();
    // The fan spreads its cards evenly from the slot's left edge to the
    // picture, each a little higher than the one before, so every card's
    // corner shows its rank and suit.
    const Vec2 card{(size.y - look.rise) * kCardAspect, size.y - look.rise};
    const float fans = static_cast<float>(look.fanCards);
    const float step = look.fanCards > 0 ? (size.x - card.x) / fans : 0;
    const float lift = look.fanCards > 0 ? look.rise / fans : 0;
    for (int i = 0; i < look.fanCards; ++i) {
        const float f = static_cast<float>(i);
        const Vec2 cardAt{-size.x / 2 + card.x / 2 + step * f, look.rise / 2 - lift * f};
        eng::Image* c =
            Box(*n, "Fan" + std::to_string(i), cardAt, card)->AddComponent<eng::Image>();
        c->preserveAspect = true;
        item->fan.push_back(c);
    }
    eng::Node* pic = look.fanCards > 0
                         ? Box(*n, "Img", {size.x / 2 - card.x / 2, -look.rise / 2}, card)
                         : Box(*n, "Img", {0, 0}, size);
    item->img = pic->AddComponent<eng::Image>();
    item->img->preserveAspect = true;

    // Wide enough for "Level 2300" in every language under the avatars.
    const float badgeWidth = std::max(size.x, badgeIcon == "UI/icon_lock" ? 150.f : 116.f);
    eng::Node* cost = n->CreateChild("Cost");
    cost->Place({0.5f, 1}, {0.5f, 0.5f}, {0, -6}, {badgeWidth, 40});
    AddPicture(*cost, "UI/bet_pill", eng::Color::Hex(0x000000c0))->preserveAspect = false;
    eng::Node* icon = cost->CreateChild("Icon");
    icon->Place({0, 0.5f}, {0, 0.5f}, {6, 0}, {30, 30});
    AddPicture(*icon, badgeIcon, kGoldColor)->preserveAspect = true;
    item->costText = PlainLabel(*cost, "Text", "", kSmallFont, {badgeWidth - 46, 34});
    item->costText->node().Place({0, 0.5f}, {0, 0.5f}, {38, 0}, {badgeWidth - 46, 34});
    item->costText->bold = true;
    item->costText->minFontSize = 14;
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

// kSlots slots between two arrows on a plate, centred kStripX right of its
// centre (past the caption column); click(i) gets the slot index.
std::vector<ShopItem*> Strip(eng::Node& plate, SlotLook look, const std::string& badgeIcon,
                             const std::function<void(int)>& click, std::function<void()> prev,
                             std::function<void()> next) {
    std::vector<ShopItem*> slots;
    for (int i = 0; i < kSlots; ++i) {
        const float x = kStripX + kStripSpacing * (static_cast<float>(i) - (kSlots - 1) / 2.f);
        slots.push_back(
            Slot(plate, std::to_string(i), {x, 0}, look, badgeIcon, [click, i] { click(i); }));
    }
    IconButton(plate, "Prev", "UI/arrow_left", std::move(prev));
    At(plate.child("Prev"), kStripX - kArrowX, 0);
    IconButton(plate, "Next", "UI/arrow_right", std::move(next));
    At(plate.child("Next"), kStripX + kArrowX, 0);
    return slots;
}

// The height of a plate holding a strip of slots of this picture size: the
// slot's frame, the check mark above it and the price badge below.
float StripPlateHeight(Vec2 slotSize) {
    // The 16 is the slot's frame, 14 go to the check mark above and 14 to the badge below, and 12
    // are a margin of 6 at either end. Pictures 134 high give a plate of 190, those 72 high one of
    // 128. Moving the check mark or the badge in Slot changes these numbers.
    return slotSize.y + 16 + 2 * 14 + 12;
}

// Keeps the shop's gold counter in step with the profile gold.
class GoldCounter : public eng::Component {
public:
    eng::Text* text = nullptr;
    void Update() override {
        const std::string gold = numbers::Grouped(Avatar::GetPlayerGold());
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
    auto [panel, n, body] = MenuScreen(parent, "Shop", "TID_SHOP");
    auto* shop = n.AddComponent<Shop>();

    // The gold to spend, at the right end of the top bar.
    eng::Node* bar = n.child("Bar");
    eng::Text* gold = CoinAmount(*bar, "Gold", {0, 0}, 32);
    gold->node().parent()->Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, {200, 48});
    bar->AddComponent<GoldCounter>()->text = gold;

    constexpr float kInfoHeight = 40;
    eng::Text* info = Label(*body, "Info", "TID_SHOP_INFO", kSmallFont, {kMenuBodyWidth - 40, 36});
    info->color = kSubtleColor;
    info->node().Place({0.5f, 0}, {0.5f, 0}, {0, 10}, info->node().sizeDelta);
    shop->info = info;
    shop->infoColor = kSubtleColor;
    shop->warningColor = kWarningColor;

    auto* stack = body->AddComponent<StackPlates>();
    stack->top = kInfoHeight;
    // A deck shows a hand of four cards, a back a seat's two face-down cards.
    const struct {
        const char* name;
        const char* tid;
        SlotLook slot;
    } rows[3] = {{"Decks", "TID_DECKS", {{140, 134}, 3, 21}},
                 {"Backs", "TID_CARDBACKS", {{124, 134}, 1}},
                 {"Tables", "TID_TABLES", {{128, 72}, 0}}};
    std::vector<ShopItem*>* strips[3] = {&shop->decks, &shop->backs, &shop->tables};
    const std::function<void(int)> clicks[3] = {[shop](int i) { shop->ClickDeck(i); },
                                                [shop](int i) { shop->ClickBack(i); },
                                                [shop](int i) { shop->ClickTable(i); }};
    const std::function<void()> prevs[3] = {
        [shop] { shop->PrevDeck(); }, [shop] { shop->PrevBack(); }, [shop] { shop->PrevTable(); }};
    const std::function<void()> nexts[3] = {
        [shop] { shop->NextDeck(); }, [shop] { shop->NextBack(); }, [shop] { shop->NextTable(); }};
    for (int r = 0; r < 3; ++r) {
        eng::Node* plate = Plate(*body, *stack, rows[r].name, StripPlateHeight(rows[r].slot.size));
        PlateCaption(*plate, rows[r].tid);
        *strips[r] = Strip(*plate, rows[r].slot, "UI/coin", clicks[r], prevs[r], nexts[r]);
    }

    // A deck is previewed by a hand of its own cards: the ace on top, the fan under it.
    for (int k = 0; k < static_cast<int>(economy::kDecksCost.size()); ++k) {
        const auto faces = eng::Resources::LoadDeck(Numbered("Deck/", k));
        const auto face = [&faces](int id) {
            return faces.size() == 52 ? faces[static_cast<std::size_t>(id)] : nullptr;
        };
        shop->decksSprite.push_back(face(Shop::kPreviewHand[3]));
        shop->decksFan.push_back({face(Shop::kPreviewHand[0]), face(Shop::kPreviewHand[1]),
                                  face(Shop::kPreviewHand[2])});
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
    auto [panel, n, body] = MenuScreen(parent, "Profile", "TID_PROFILE");
    auto* profile = n.AddComponent<Profile>();
    auto* stack = body->AddComponent<StackPlates>();

    // The player: the name field, and the level on its badge at the right.
    eng::Node* player = Plate(*body, *stack, "Player", 104);
    PlateCaption(*player, "TID_NAME");
    eng::Node* field = player->CreateChild("Name");
    field->Place({0, 0.5f}, {0, 0.5f}, {kCaptionX + kCaptionWidth + 12, 0}, {540, 68});
    AddPicture(*field, "UI/slider_track", eng::Color::Hex(0x0d1526ff))->raycastTarget = true;
    auto* input = field->AddComponent<eng::InputField>();
    eng::Text* typed = PlainLabel(*field, "Text", "", 30, {500, 56});
    typed->alignment = eng::Align::Left;
    typed->richText = false;
    typed->node().Stretch(20, 6, 20, 6);
    eng::Text* hint = Label(*field, "Placeholder", "TID_NAME_PLACEHOLDER", 26, {500, 56});
    hint->alignment = eng::Align::Left;
    hint->color = eng::Color::Hex(0xffffff70);
    hint->node().Stretch(20, 6, 20, 6);
    input->textComponent = typed;
    input->placeholder = &hint->node();
    input->characterLimit = Profile::kNameLimit;
    input->onValueChanged.AddListener([profile](const std::string& v) { profile->SetName(v); });
    profile->nameInput = input;

    eng::Node* level = player->CreateChild("Level");
    level->Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, {270, 76});
    eng::Text* levelCaption = Label(*level, "Caption", "TID_LEVEL", kBodyFont, {180, 48});
    levelCaption->bold = true;
    levelCaption->alignment = eng::Align::Right;
    levelCaption->node().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {180, 48});
    eng::Node* badge = level->CreateChild("Badge");
    badge->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {76, 76});
    AddPicture(*badge, "UI/level_badge", kGoldColor)->preserveAspect = true;
    eng::Text* levelValue = PlainLabel(*badge, "Value", "", kSmallFont, {64, 40});
    levelValue->bold = true;
    levelValue->minFontSize = 16;  // a level of four digits on the small badge
    At(&levelValue->node(), 0, 2);
    level->AddComponent<LevelShown>()->text = levelValue;

    // The avatar strip: a locked avatar reads the level it needs on its badge.
    constexpr Vec2 kAvatarSize{118, 118};
    eng::Node* avatars = Plate(*body, *stack, "Avatars", StripPlateHeight(kAvatarSize));
    PlateCaption(*avatars, "TID_AVATAR");
    profile->avatars = Strip(
        *avatars, {kAvatarSize}, "UI/icon_lock", [profile](int i) { profile->ClickAvatar(i); },
        [profile] { profile->PrevAvatar(); }, [profile] { profile->NextAvatar(); });
    for (ShopItem* slot : profile->avatars) slot->costFormat = "TID_LEVEL_N";
    profile->avatarsSprite = Pictures("Avatars/", static_cast<int>(economy::kAvatarsCost.size()));
    profile->avatarsCost = List(economy::kAvatarsCost);

    // The best hand: five cards of the chosen deck over the hand's name, which
    // reads "Best hand - ..." and so captions the plate itself.
    constexpr Vec2 kCard{100, 140};
    eng::Node* best = Plate(*body, *stack, "BestHand", 16 + kCard.y + 8 + 44 + 14);
    eng::Node* cards = best->CreateChild("Cards");
    cards->Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {5 * kCard.x + 4 * 12, kCard.y});
    for (int i = 0; i < 5; ++i) {
        eng::Node* card = cards->CreateChild(std::to_string(i));
        card->Place({0, 0}, {0, 0}, {(kCard.x + 12) * static_cast<float>(i), 0}, kCard);
        auto* img = card->AddComponent<eng::Image>();
        img->preserveAspect = true;
        profile->bestCards.push_back(img);
    }
    profile->bestText = PlainLabel(*best, "Name", "", kBodyFont, {kMenuBodyWidth - 48, 44});
    profile->bestText->bold = true;
    profile->bestText->color = kGoldColor;
    profile->bestText->node().Place({0.5f, 1}, {0.5f, 1}, {0, -14},
                                    profile->bestText->node().sizeDelta);
    return panel;
}

GenericPanel* BuildAchievementsPanel(eng::Node& parent) {
    auto [panel, n, body] = MenuScreen(parent, "Achievements", "TID_ACHIEVEMENTS");
    auto* screen = n.AddComponent<Achievements>();
    // How many are complete, at the right end of the top bar.
    screen->summary = PlainLabel(*n.child("Bar"), "Summary", "", kBodyFont, {280, 44});
    screen->summary->alignment = eng::Align::Right;
    screen->summary->color = kSubtleColor;
    screen->summary->node().Place({1, 0.5f}, {1, 0.5f}, {-24, 0},
                                  screen->summary->node().sizeDelta);
    screen->textColors = {kTextColor, kGoldColor};
    const eng::SpriteRef coin = eng::Resources::Load("UI/coin");
    screen->coinSprites = {coin, coin};

    // One plate as tall as the body leaves, the list scrolling inside it.
    eng::Node* list = Frame(*body, "List", {0, 0});
    list->Stretch(0, 12, 0, 12);
    eng::Node* view = list->CreateChild("Scroll");
    view->Stretch(12, 12, 12, 12);
    eng::Node* content = view->CreateChild("Content");
    content->anchorMin = {0, 0};
    content->anchorMax = {1, 0};
    content->pivot = {0.5f, 0};
    // A goal quick play cannot reach takes a third line: the set-up option
    // that reaches it.
    constexpr float kRowHeight = 104;
    constexpr float kHowHeight = 36;
    constexpr float kRowWidth = kMenuBodyWidth - 48;
    const auto& custom = economy::kCustomGameAchi;
    content->sizeDelta = {0, kRowHeight * AchievementManager::AchiCount +
                                 kHowHeight * static_cast<float>(custom.size())};
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content;
    screen->scroll = scroll;

    // Right end of a row: the reward, and left of it the bar with its count
    // above; the title and the goal take the rest.
    constexpr float kRewardWidth = 140;
    constexpr float kBarWidth = 210;
    constexpr float kBarRight = 16 + kRewardWidth + 14;
    constexpr float kTextX = 112;
    constexpr float kTextWidth = kRowWidth - kBarRight - kBarWidth - 16 - kTextX;
    float rowY = 0;
    for (int id = 0; id < AchievementManager::AchiCount; ++id) {
        const bool how = std::find(custom.begin(), custom.end(), id) != custom.end();
        const float height = kRowHeight + (how ? kHowHeight : 0);
        eng::Node* row = content->CreateChild(std::to_string(id));
        row->anchorMin = {0.5f, 0};
        row->anchorMax = {0.5f, 0};
        row->pivot = {0.5f, 0};
        row->anchoredPosition = {0, rowY + 4};
        row->sizeDelta = {kRowWidth, height - 8};
        rowY += height;
        AddPicture(*row, "UI/nameplate", eng::Color::Hex(0x00000050))->color =
            eng::Color::Hex(0xffffff40);
        auto* item = row->AddComponent<AchiItem>();

        eng::Node* medal = row->CreateChild("Icon");
        medal->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {84, 84});
        item->icon = medal->AddComponent<eng::Image>();
        item->icon->preserveAspect = true;

        item->header = PlainLabel(*row, "Header", "", 28, {kTextWidth, 38});
        item->header->node().Place({0, 0}, {0, 0}, {kTextX, 10}, {kTextWidth, 38});
        item->header->alignment = eng::Align::Left;
        item->header->bold = true;
        item->desc = PlainLabel(*row, "Desc", "", kSmallFont, {kTextWidth, 32});
        item->desc->node().Place({0, 0}, {0, 0}, {kTextX, 52}, {kTextWidth, 32});
        item->desc->alignment = eng::Align::Left;
        item->desc->color = kSubtleColor;
        if (how) {
            item->how = PlainLabel(*row, "How", "", kSmallFont, {kTextWidth, 32});
            item->how->node().Place({0, 0}, {0, 0}, {kTextX, 86}, {kTextWidth, 32});
            item->how->alignment = eng::Align::Left;
            item->how->minFontSize = 16;
            item->how->color = kGoldColor;
        }

        eng::Node* track = row->CreateChild("Bar");
        track->Place({1, 0.5f}, {1, 0.5f}, {-kBarRight, 16}, {kBarWidth, 20});
        AddPicture(*track, "UI/slider_track", eng::Color::Hex(0x20283aff));
        eng::Node* fill = track->CreateChild("Fill");
        fill->Stretch();
        item->bar = AddPicture(*fill, "UI/slider_fill", eng::Color::Hex(0x2e9e4fff));
        item->bar->type = eng::Image::Type::Filled;
        item->count = PlainLabel(*row, "Count", "", kSmallFont, {kBarWidth, 32});
        item->count->node().Place({1, 0.5f}, {1, 0.5f}, {-kBarRight, -16}, {kBarWidth, 32});
        item->count->alignment = eng::Align::Right;
        item->count->color = kSubtleColor;

        eng::Node* reward = row->CreateChild("Reward");
        reward->Place({1, 0.5f}, {1, 0.5f}, {-16, 0}, {kRewardWidth, 48});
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

    // A banner in the hint bar's place at the top: over the table it covers
    // no seat, pot or control at any width, and play goes on beneath it.
    eng::Node* popup = n->CreateChild("Popup");
    popup->Place({0.5f, 0}, {0.5f, 0}, {0, 4}, kAchievementBanner);
    manager->cg = popup->AddComponent<eng::CanvasGroup>();
    manager->cg->blocksRaycasts = false;
    AddPicture(*popup, "UI/popup", eng::Color::Hex(0x1c2a48f0));

    eng::Node* icon = popup->CreateChild("Icon");
    icon->Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {52, 52});
    manager->achiImage = icon->AddComponent<eng::Image>();
    manager->achiImage->preserveAspect = true;

    // The title shrinks to its box rather than run under the reward.
    constexpr float kTextLeft = 72;
    constexpr float kRewardWidth = 180;
    const float textWidth = kAchievementBanner.x - kTextLeft - kRewardWidth - 12;
    manager->captionText = PlainLabel(*popup, "Caption", "", 18, {textWidth, 20});
    manager->captionText->node().Place({0, 0}, {0, 0}, {kTextLeft, 5}, {textWidth, 20});
    manager->captionText->alignment = eng::Align::Left;
    manager->captionText->color = kSubtleColor;
    manager->achiText = PlainLabel(*popup, "Title", "", 28, {textWidth, 34});
    manager->achiText->node().Place({0, 0}, {0, 0}, {kTextLeft, 25}, {textWidth, 34});
    manager->achiText->alignment = eng::Align::Left;
    manager->achiText->bold = true;
    manager->achiText->minFontSize = 16;
    manager->achiText->color = kGoldColor;

    eng::Image* coin = nullptr;
    manager->rewardText = CoinAmount(*popup, "Reward", {0, 0}, 28, &coin);
    manager->rewardText->node().parent()->Place({1, 0.5f}, {1, 0.5f}, {-10, 0}, {kRewardWidth, 44});
    manager->rewardCoin = &coin->node();
    manager->expText = PlainLabel(*popup, "Exp", "", 28, {kRewardWidth - 20, 44});
    manager->expText->node().Place({1, 0.5f}, {1, 0.5f}, {-16, 0}, {kRewardWidth - 20, 44});
    manager->expText->alignment = eng::Align::Right;
    manager->expText->bold = true;
    manager->expText->minFontSize = 16;
    manager->expText->color = kDoneColor;

    manager->achiVal = List(economy::kAchiVal);
    manager->achiReward = List(economy::kAchiReward);
    manager->achiSprites = {"Achievements/", AchievementManager::AchiCount};
    manager->achiEmptySprites = {"AchievementsEmpty/", AchievementManager::AchiCount};
    manager->winAchiSprite = eng::Resources::Load("UI/won_hand");
    manager->achiSound = eng::Resources::LoadClip("sounds/achievement");
    popup->SetActive(false);
    return manager;
}

}  // namespace ui
