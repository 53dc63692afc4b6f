#pragma once

#include <string>

#include "engine/sprite.h"
#include "engine/widgets.h"

// The profile: name, gold, level and avatar in the settings store, and the
// menu's header widget that shows them. The statics store even when no
// header widget exists; they then skip the display.
class Avatar : public eng::Component {
public:
    static inline Avatar* instance = nullptr;

    eng::Text* name = nullptr;
    eng::Text* gold = nullptr;
    eng::Text* level = nullptr;
    eng::Image* avatar = nullptr;

    // The stored name, or the language's default name while none is stored.
    static std::string GetPlayerName();
    // Whether the player has typed a name (an empty one too).
    static bool HasPlayerName();
    static void SetPlayerName(const std::string& val);
    static int GetPlayerGold();
    static void SetPlayerGold(int val);
    static int GetPlayerLevel();
    // Also checks the reach-level achievements, before the header shows the level.
    static void SetPlayerLevel(int val);
    static int GetAvatar();
    static void SetAvatar(int val);
    // "Avatars/" + the chosen index, or picture 0 when that index has none.
    static eng::SpriteRef GetAvatarSprite();
    static eng::SpriteRef GetAvatarSprite(int id);
    static void SetActive(bool val);

    void Awake() override { instance = this; }
    void Start() override;
    ~Avatar() override {
        if (instance == this) instance = nullptr;
    }

private:
    void ShowName(const std::string& val);
};
