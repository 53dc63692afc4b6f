/*
 * Runs the table's pause switches and exits, and defines the switch helpers that the settings
 * screen shares. A toggle writes through AudioManager or GameManager and then calls Refresh, which
 * reads the state back, so the pictures follow what the managers report. The saved match is
 * removed only inside a confirmed answer.
 */
#include "shell/pause.h"

#include "lang/language_pack.h"
#include "shell/audio_manager.h"
#include "shell/loading.h"
#include "shell/popup.h"
#include "table/game_manager.h"

void ShowSwitch(eng::Image* toggle, const std::array<eng::SpriteRef, 2>& sprites, int index,
                const char* onId, const char* offId) {
    if (toggle == nullptr) return;
    // index must be 0 or 1, as sprites has two entries; VolumeSwitchIndex and the yes/no tests of
    // the callers keep to that.
    toggle->SetSprite(sprites[static_cast<std::size_t>(index)]);
    eng::Node* row = toggle->node().parent();
    // The word is optional: without a parent, a "State" child or a Text on it, only the picture
    // changes.
    eng::Node* state = row != nullptr ? row->child("State") : nullptr;
    auto* word = state != nullptr ? state->GetComponent<eng::Text>() : nullptr;
    if (word != nullptr)
        word->SetText(LanguagePack::GetTranslatedString(index == 1 ? onId : offId, "default"));
}

float ToggledVolume(float volume) {
    return volume > 0 ? 0.f : 1.f;
}

int VolumeSwitchIndex(float volume) {
    // A stored 0.5 truncates to 0 and shows off; out-of-range values are clamped.
    const int i = static_cast<int>(volume);
    // 1.0 gives 1; 2.5 truncates to 2 and gives 1; -3 gives 0.
    return i >= 1 ? 1 : 0;
}

bool Pause::IsWinCheer() {
    return GameManager::IsWinCheer();
}

void Pause::Refresh() {
    ShowSwitch(MusicToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetMusicVolume()));
    ShowSwitch(SoundToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetSoundVolume()));
    ShowSwitch(WinCheerToggle, OnOffSprites, IsWinCheer() ? 1 : 0);
}

void Pause::ToggleMusic() {
    AudioManager::SetMusicVolume(ToggledVolume(AudioManager::GetMusicVolume()));
    Refresh();
}

void Pause::ToggleSound() {
    AudioManager::SetSoundVolume(ToggledVolume(AudioManager::GetSoundVolume()));
    Refresh();
}

void Pause::ToggleWinCheer() {
    GameManager::ToggleWinCheer();
    Refresh();
}

void Pause::ToMenu() {
    // Without a popup nobody can confirm, so the match is kept.
    if (popup != nullptr)
        popup->OpenPopup(
            LanguagePack::GetTranslatedString("TID_SURE_TOMENU", "default"),
            [] {
                // Leaving the table ends the match: nothing is left to continue.
                MatchSnapshot::Remove();
                Loading::LoadMenu();
            },
            PopupChoices::Destructive());
}

void Pause::Restart() {
    if (popup != nullptr) {
        popup->OpenPopup(
            LanguagePack::GetTranslatedString("TID_SURE_RESTART", "default"),
            [] {
                // A snapshot left here would let the menu's Play offer the match just given up.
                MatchSnapshot::Remove();
                Loading::LoadGameplay();
            },
            PopupChoices::Destructive());
    }
}
