#pragma once

#include <vector>

#include "engine/sprite.h"
#include "engine/widgets.h"

// The chosen deck, card back and table set, and the pictures they give: card
// faces and backs (read from the store at every call, so a new choice shows
// from the next card), the gameplay scene's table and background, and the
// chip stacks sized to a bet. The shop screen comes with the menu.
class SkinManager : public eng::Component {
public:
    // The pictures a table set is made of: backgrounds "BG/" and cloths "Table/".
    static constexpr int kBackgrounds = 5;
    static constexpr int kCloths = 5;

    static inline SkinManager* instance = nullptr;

    eng::Image* BG = nullptr;
    eng::Image* Table = nullptr;
    std::vector<eng::SpriteRef> Chips;  // smallest stack first

    static int GetDeck();
    static void SetDeck(int val);
    static int GetBack();
    static void SetBack(int val);
    static int GetTable();
    static void SetTable(int val);
    static int GetBG();
    static void SetBG(int val);

    static eng::SpriteRef GetCardSprite(int rank, int suit);
    static eng::SpriteRef GetCardSprite(int id);
    static eng::SpriteRef GetBackSprite();
    // Chips[level], level clamped to the list; null without a skin manager.
    static eng::SpriteRef GetChipsSprite(int level);

    void Awake() override;
    ~SkinManager() override;
};
