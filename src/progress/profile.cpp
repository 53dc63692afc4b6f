#include "progress/profile.h"

#include "eval/hand_rank.h"
#include "lang/language_pack.h"
#include "progress/avatar.h"
#include "progress/shop.h"
#include "progress/skin_manager.h"
#include "progress/stat_manager.h"

int Profile::Wrap(int value) const {
    const int n = static_cast<int>(avatarsSprite.size());
    return n > 0 ? ((value % n) + n) % n : 0;
}

bool Profile::AvatarUnlocked(int val) const {
    if (val < 0 || static_cast<std::size_t>(val) >= avatarsCost.size()) return val == 0;
    return Avatar::GetPlayerLevel() >= avatarsCost[static_cast<std::size_t>(val)];
}

void Profile::OnEnable() {
    avatarsOffset_ = Wrap(Avatar::GetAvatar() + static_cast<int>(avatarsSprite.size()) -
                          static_cast<int>(avatars.size() / 2));
    if (nameInput != nullptr) {
        nameInput->characterLimit = kNameLimit;
        if (nameInput->textComponent != nullptr) nameInput->textComponent->richText = false;
        // Filling the field is not an edit: a longer name stored earlier stays as it is.
        // Without a typed name the field is empty, its placeholder asking for one.
        filling_ = true;
        nameInput->SetText(Avatar::HasPlayerName() ? Avatar::GetPlayerName() : "");
        filling_ = false;
    }

    // A stored hand that cannot be read (not five cards, or no class) shows
    // as no hand yet, as on the statistics screen, never as blank cards.
    const std::vector<int> ids = StatManager::GetBestHandCards();
    for (std::size_t i = 0; i < bestCards.size(); ++i) {
        if (bestCards[i] == nullptr) continue;
        bestCards[i]->SetSprite(i < ids.size() ? SkinManager::GetCardSprite(ids[i])
                                               : SkinManager::GetBackSprite());
    }
    if (bestText != nullptr) {
        // Translated here: the menu may come before any table has set up the hand names.
        const std::string name =
            ids.empty() ? "?"
                        : LanguagePack::GetTranslatedString(
                              HandRank::GetRankStringID(StatManager::GetBestHandRank()), "default");
        bestText->SetText(LanguagePack::GetTranslatedString("TID_BESTHAND", "default") + " - <i>" +
                          name + "</i>");
    }
    Refresh();
}

void Profile::Refresh() {
    if (avatarsSprite.empty()) return;
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        const int k = Wrap(static_cast<int>(i) + avatarsOffset_);
        avatars[i]->SetImg(avatarsSprite[static_cast<std::size_t>(k)]);
        avatars[i]->SetCost(AvatarUnlocked(k) ? 0 : avatarsCost[static_cast<std::size_t>(k)]);
        avatars[i]->SetCheck(k == Avatar::GetAvatar());
    }
}

void Profile::ClickAvatar(int val) {
    const int k = Wrap(val + avatarsOffset_);
    if (!AvatarUnlocked(k)) return;
    Avatar::SetAvatar(k);
    Refresh();
}

void Profile::NextAvatar() {
    avatarsOffset_ = Wrap(avatarsOffset_ + 1);
    Refresh();
}

void Profile::PrevAvatar() {
    avatarsOffset_ = Wrap(avatarsOffset_ - 1);
    Refresh();
}

void Profile::SetName(const std::string& val) {
    if (!filling_) Avatar::SetPlayerName(val);
}
