/*
 * Reads and writes the player's profile in the settings store and mirrors each change to the
 * header widget, if one exists. Setters store first and update the display second, and Start fills
 * the header from the store. Setting the level also runs the reach-level achievement checks, which
 * can in turn pay gold through SetPlayerGold.
 */
#include "progress/avatar.h"

#include "engine/prefs.h"
#include "lang/language_pack.h"
#include "lang/numbers.h"
#include "progress/achievement_manager.h"
#include "progress/economy.h"
#include "progress/pictures.h"
#include "progress/stored_item.h"

using eng::Prefs;

std::string Avatar::GetPlayerName() {
    // Tests for the key, not for an empty string, so an empty name the player has typed is kept
    // and not replaced by the default.
    if (HasPlayerName()) return Prefs::GetString("PlayerName", "");
    // Until the player types a name, the default in the current language
    // (never stored, so it follows a change of language).
    if (LanguagePack::numLanguages() <= 0) return "Player";
    const std::string name = LanguagePack::GetTranslatedString("TID_DEFAULT_NAME", "default");
    // Getting the text id itself back is treated as a missing translation, so the id never appears
    // as a name.
    return name == "TID_DEFAULT_NAME" ? "Player" : name;
}
bool Avatar::HasPlayerName() {
    return Prefs::HasKey("PlayerName");
}
void Avatar::SetPlayerName(const std::string& val) {
    Prefs::SetString("PlayerName", val);
    if (instance != nullptr) instance->ShowName(val);
}

int Avatar::GetPlayerGold() {
    return StoredAmount("TotalGold");
}
void Avatar::SetPlayerGold(int val) {
    Prefs::SetInt("TotalGold", val);
    if (instance != nullptr && instance->gold != nullptr)
        instance->gold->SetText(numbers::Grouped(val));
}

int Avatar::GetPlayerLevel() {
    return StoredAmount("TotalLevel");
}
void Avatar::SetPlayerLevel(int val) {
    // Stored before the checks, because completing an achievement reads the level back for its log
    // line.
    Prefs::SetInt("TotalLevel", val);
    AchievementManager::CheckRange(AchievementManager::Achi_ReachLevel0,
                                   AchievementManager::Achi_ReachLevel0 + 4, val);
    if (instance != nullptr && instance->level != nullptr)
        instance->level->SetText(std::to_string(val));
}

int Avatar::GetAvatar() {
    return StoredItem("AvatarSkin", static_cast<int>(economy::kAvatarsCost.size()));
}
void Avatar::SetAvatar(int val) {
    // Must come before the sprite update, since GetAvatarSprite() reads the chosen index back from
    // the store.
    Prefs::SetInt("AvatarSkin", val);
    if (instance != nullptr && instance->avatar != nullptr)
        instance->avatar->SetSprite(GetAvatarSprite());
}

eng::SpriteRef Avatar::GetAvatarSprite() {
    return GetAvatarSprite(GetAvatar());
}
eng::SpriteRef Avatar::GetAvatarSprite(int id) {
    return LoadNumberedPicture("Avatars/", id);
}

void Avatar::SetActive(bool val) {
    if (instance != nullptr) instance->node().SetActive(val);
}

void Avatar::ShowName(const std::string& val) {
    if (name == nullptr) return;
    // A name is shown as typed: markup in it never styles the header.
    name->richText = false;
    name->SetText(val);
}

// Awake has already published the instance, so setters may have written to the header before this
// runs; rereading the store gives the same values.
void Avatar::Start() {
    ShowName(GetPlayerName());
    if (gold != nullptr) gold->SetText(numbers::Grouped(GetPlayerGold()));
    if (level != nullptr) level->SetText(std::to_string(GetPlayerLevel()));
    if (avatar != nullptr) avatar->SetSprite(GetAvatarSprite());
}
