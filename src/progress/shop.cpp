/*
 * Runs three looping strips of items and keeps what is owned and chosen in the settings store.
 * Each strip has an offset; slot i shows item i plus offset, wrapped, and the click handlers use
 * the same sum to find what was touched. A click goes through Obtain, which takes gold and unlocks
 * when needed, then stores the choice and calls Refresh, which redraws the three strips through
 * FillStrip. OnEnable must set the offsets before its Refresh, since FillStrip works from them.
 * The ShopItem methods skip widgets that are null.
 */
#include "progress/shop.h"

#include <functional>

#include "engine/prefs.h"
#include "lang/language_pack.h"
#include "progress/avatar.h"
#include "progress/economy.h"
#include "progress/skin_manager.h"
#include "progress/stored_item.h"
#include "progress/ui_sound.h"

using eng::Prefs;

namespace {

int Count(const std::vector<eng::SpriteRef>& sprites) {
    return static_cast<int>(sprites.size());
}

// The remainder of a negative number is negative or zero in C++, so count is added before the
// second remainder: -1 of 6 gives 5. An empty strip gives 0 instead of dividing by zero.
int Wrap(int value, int count) {
    return count > 0 ? ((value % count) + count) % count : 0;
}

// The chosen item sits in the middle slot.
int CentredOffset(int chosen, int count, std::size_t slots) {
    // With item 0 chosen, 6 items and 5 slots this is 0 + 6 - 2 = 4, so slot 2 shows item (2 + 4)
    // % 6 = 0.
    return Wrap(chosen + count - static_cast<int>(slots / 2), count);
}

bool Flag(const char* prefix, int k) {
    // Item 0 needs no stored flag, so a new player owns one item of each strip to fall back on.
    return k == 0 || Prefs::GetInt(prefix + std::to_string(k), 0) == 1;
}

// An item with no entry in the cost list costs 0: it shows no badge and Obtain takes no gold for
// it.
int Price(const std::vector<int>& costs, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < costs.size() ? costs[static_cast<std::size_t>(k)]
                                                                : 0;
}

// fans(k): the cards under item k's picture.
void FillStrip(const std::vector<ShopItem*>& slots, int offset,
               const std::vector<eng::SpriteRef>& sprites, const std::vector<int>& costs,
               bool (*owned)(int), int chosen,
               const std::function<std::vector<eng::SpriteRef>(int)>& fans) {
    const int count = Count(sprites);
    if (count == 0) return;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // With more slots than items the same item appears in several slots.
        const int k = Wrap(static_cast<int>(i) + offset, count);
        slots[i]->SetImg(sprites[static_cast<std::size_t>(k)]);
        slots[i]->SetFan(fans(k));
        slots[i]->SetCost(owned(k) ? 0 : Price(costs, k));
        slots[i]->SetCheck(k == chosen);
    }
}

}  // namespace

void ShopItem::SetImg(eng::SpriteRef val) {
    if (img != nullptr) img->SetSprite(std::move(val));
}

void ShopItem::SetFan(const std::vector<eng::SpriteRef>& val) {
    for (std::size_t i = 0; i < fan.size(); ++i) {
        if (fan[i] != nullptr) fan[i]->SetSprite(i < val.size() ? val[i] : nullptr);
    }
}

void ShopItem::SetCheck(bool val) {
    if (checkObj != nullptr) checkObj->SetActive(val);
}

void ShopItem::SetCost(int val) {
    const eng::Color tint = val == 0 ? eng::Color::White() : grey;
    if (img != nullptr) img->color = tint;
    for (eng::Image* card : fan) {
        if (card != nullptr) card->color = tint;
    }
    if (costObj != nullptr) costObj->SetActive(val != 0);
    if (val == 0 || costText == nullptr) return;
    const std::string number = std::to_string(val);
    costText->SetText(costFormat.empty()
                          ? number
                          : LanguagePack::Format(
                                LanguagePack::GetTranslatedString(costFormat, "default"), number));
}

int Shop::GetTable() {
    return StoredItem("TableSet", static_cast<int>(economy::kTablesCost.size()));
}

void Shop::SetTable(int val) {
    Prefs::SetInt("TableSet", val);
    // Each round of backgrounds pairs them with the cloths shifted by one more.
    constexpr int kBG = SkinManager::kBackgrounds;
    constexpr int kCloths = SkinManager::kCloths;
    SkinManager::SetBG(val % kBG);
    // Set 2 gives background 2 and cloth 2; set 7 gives background 2 again but cloth (7 + 1 + 5) %
    // 5 = 3.
    SkinManager::SetTable((val + val / kBG + kCloths) % kCloths);
}

bool Shop::DeckUnlocked(int val) {
    return Flag("UnlockedDeck", val);
}
bool Shop::BackUnlocked(int val) {
    return Flag("UnlockedBack", val);
}
bool Shop::TableUnlocked(int val) {
    return Flag("UnlockedTable", val);
}
void Shop::UnlockDeck(int val) {
    Prefs::SetInt("UnlockedDeck" + std::to_string(val), 1);
}
void Shop::UnlockBack(int val) {
    Prefs::SetInt("UnlockedBack" + std::to_string(val), 1);
}
void Shop::UnlockTable(int val) {
    Prefs::SetInt("UnlockedTable" + std::to_string(val), 1);
}

void Shop::OnEnable() {
    decksOffset_ = CentredOffset(SkinManager::GetDeck(), Count(decksSprite), decks.size());
    backsOffset_ = CentredOffset(SkinManager::GetBack(), Count(backsSprite), backs.size());
    tablesOffset_ = CentredOffset(GetTable(), Count(tablesSprite), tables.size());
    ShowInfo("TID_SHOP_INFO", infoColor);
    Refresh();
}

void Shop::ShowInfo(const char* id, eng::Color color) {
    if (info == nullptr) return;
    info->SetText(LanguagePack::GetTranslatedString(id, "default"));
    info->color = color;
}

void Shop::Refresh() {
    FillStrip(decks, decksOffset_, decksSprite, decksCost, DeckUnlocked, SkinManager::GetDeck(),
              [this](int k) {
                  return static_cast<std::size_t>(k) < decksFan.size()
                             ? decksFan[static_cast<std::size_t>(k)]
                             : std::vector<eng::SpriteRef>{};
              });
    // A back shows as a seat's two face-down cards.
    FillStrip(backs, backsOffset_, backsSprite, backsCost, BackUnlocked, SkinManager::GetBack(),
              [this](int k) {
                  // One fan picture is enough for the pair, as SetImg already draws the same back
                  // in the slot's own image.
                  return std::vector<eng::SpriteRef>{backsSprite[static_cast<std::size_t>(k)]};
              });
    FillStrip(tables, tablesOffset_, tablesSprite, tablesCost, TableUnlocked, GetTable(),
              [](int) { return std::vector<eng::SpriteRef>{}; });
}

bool Shop::Obtain(int k, bool owned, const std::vector<int>& costs, void (*unlock)(int)) {
    if (owned) return true;
    const int price = Price(costs, k);
    if (Avatar::GetPlayerGold() < price) {
        ShowInfo("TID_NOTENOUGHGOLD", warningColor);
        return false;
    }
    ShowInfo("TID_SHOP_INFO", infoColor);
    // The check above keeps this purchase from taking gold below zero; 100 gold and a price of 100
    // still buys and leaves 0.
    Avatar::SetPlayerGold(Avatar::GetPlayerGold() - price);
    UISound::Play(buySound);
    unlock(k);
    return true;
}

void Shop::ClickDeck(int val) {
    // Without this check an empty strip would wrap to item 0, which counts as owned, and the touch
    // would reset the stored deck to 0.
    if (decksSprite.empty()) return;
    const int k = Wrap(val + decksOffset_, Count(decksSprite));
    // A refused purchase leaves both the stored choice and the strip as they were.
    if (!Obtain(k, DeckUnlocked(k), decksCost, UnlockDeck)) return;
    SkinManager::SetDeck(k);
    Refresh();
}

void Shop::ClickBack(int val) {
    if (backsSprite.empty()) return;
    const int k = Wrap(val + backsOffset_, Count(backsSprite));
    if (!Obtain(k, BackUnlocked(k), backsCost, UnlockBack)) return;
    SkinManager::SetBack(k);
    Refresh();
}

void Shop::ClickTable(int val) {
    if (tablesSprite.empty()) return;
    const int k = Wrap(val + tablesOffset_, Count(tablesSprite));
    if (!Obtain(k, TableUnlocked(k), tablesCost, UnlockTable)) return;
    SetTable(k);
    Refresh();
}

void Shop::NextDeck() {
    // Scrolling moves only the view; the stored choice stays the same even when its item leaves
    // the visible slots.
    decksOffset_ = Wrap(decksOffset_ + 1, Count(decksSprite));
    Refresh();
}
void Shop::NextBack() {
    backsOffset_ = Wrap(backsOffset_ + 1, Count(backsSprite));
    Refresh();
}
void Shop::NextTable() {
    tablesOffset_ = Wrap(tablesOffset_ + 1, Count(tablesSprite));
    Refresh();
}
void Shop::PrevDeck() {
    decksOffset_ = Wrap(decksOffset_ - 1, Count(decksSprite));
    Refresh();
}
void Shop::PrevBack() {
    backsOffset_ = Wrap(backsOffset_ - 1, Count(backsSprite));
    Refresh();
}
void Shop::PrevTable() {
    tablesOffset_ = Wrap(tablesOffset_ - 1, Count(tablesSprite));
    Refresh();
}
