#pragma once

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

class ShopItem;

// The profile screen: the name field, the avatar strip (an avatar is free
// once the level reaches what it needs) and the best hand ever held, drawn
// with the chosen deck.
class Profile : public eng::Component {
public:
    // Longest name the field takes, in characters.
    static constexpr int kNameLimit = 16;

    std::vector<ShopItem*> avatars;             // visible slots, left to right
    std::vector<eng::SpriteRef> avatarsSprite;  // entry k is avatar k
    std::vector<int> avatarsCost;               // level avatar k needs
    eng::InputField* nameInput = nullptr;
    std::vector<eng::Image*> bestCards;  // five
    eng::Text* bestText = nullptr;

    void ClickAvatar(int val);
    void PrevAvatar();
    void NextAvatar();
    void SetName(const std::string& val);

    bool AvatarUnlocked(int val) const;
    int avatarsOffset() const { return avatarsOffset_; }

    void OnEnable() override;
    void Refresh();

private:
    int Wrap(int value) const;
    int avatarsOffset_ = 0;
    bool filling_ = false;
};
