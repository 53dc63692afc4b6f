#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

// One slot of a shop strip (and of the profile's avatar strip): the item's
// picture, a check mark on the chosen item and a price badge on items not
// yet owned, whose pictures are then greyed.
class ShopItem : public eng::Component {
public:
    eng::Image* img = nullptr;
    // Cards fanned out under img, left to right (a deck's hand, a back's pair).
    std::vector<eng::Image*> fan;
    eng::Node* checkObj = nullptr;
    eng::Node* costObj = nullptr;
    eng::Text* costText = nullptr;
    eng::Color grey{0.5f, 0.5f, 0.5f, 1};
    // The text ID the badge shows the number in ("Level {0}"); empty: the bare number.
    std::string costFormat;

    void SetImg(eng::SpriteRef val);
    // The pictures of the fan, in its order; missing ones leave their card empty.
    void SetFan(const std::vector<eng::SpriteRef>& val);
    void SetCheck(bool val);
    // 0: owned (no badge, no tint); otherwise the price (or level) on the badge.
    void SetCost(int val);
};

// The shop screen: three strips of decks, card backs and table sets. One
// touch on an affordable item buys and chooses it; an owned item is chosen
// for free. The choice shows at the next table.
class Shop : public eng::Component {
public:
    std::vector<ShopItem*> decks, backs, tables;
    std::vector<eng::SpriteRef> decksSprite, backsSprite, tablesSprite;
    std::vector<int> decksCost, backsCost, tablesCost;
    // Per deck, the cards fanned under its preview: with the preview itself a
    // hand of all four suits and face cards, as the deck deals them.
    std::vector<std::vector<eng::SpriteRef>> decksFan;
    // The hand a deck is previewed by, as card ids: the fan, then the preview.
    // Jack of diamonds, queen of clubs, king of hearts, ace of spades.
    static constexpr int kPreviewHand[4] = {22, 10, 37, 51};
    eng::AudioClipRef buySound;
    // The line above the strips: how the shop works, or, after a touch on an
    // item the gold does not reach, that there is not enough gold.
    eng::Text* info = nullptr;
    eng::Color infoColor = eng::Color::White();
    eng::Color warningColor = eng::Color::White();

    void ClickDeck(int val);
    void ClickBack(int val);
    void ClickTable(int val);
    void NextDeck();
    void NextBack();
    void NextTable();
    void PrevDeck();
    void PrevBack();
    void PrevTable();

    // "TableSet", with the background and cloth it stands for.
    static int GetTable();
    static void SetTable(int val);
    static bool DeckUnlocked(int val);
    static bool BackUnlocked(int val);
    static bool TableUnlocked(int val);
    static void UnlockDeck(int val);
    static void UnlockBack(int val);
    static void UnlockTable(int val);

    int decksOffset() const { return decksOffset_; }
    int backsOffset() const { return backsOffset_; }
    int tablesOffset() const { return tablesOffset_; }

    void OnEnable() override;
    void Refresh();

private:
    // Buys item k of a strip when needed and affordable; false when it stays locked.
    bool Obtain(int k, bool owned, const std::vector<int>& costs, void (*unlock)(int));
    void ShowInfo(const char* id, eng::Color color);

    int decksOffset_ = 0;
    int backsOffset_ = 0;
    int tablesOffset_ = 0;
};
