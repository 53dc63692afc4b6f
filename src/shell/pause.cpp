#include "shell/pause.h"

#include "lang/language_pack.h"
#include "platform/store.h"
#include "shell/audio_manager.h"
#include "shell/loading.h"
#include "shell/popup.h"

#if __has_include("table/game_manager.h")
#include "table/game_manager.h"
#define ACEHIGH_HAS_GAME_MANAGER 1
#endif

namespace {

constexpr const char* kWinCheer = "WinCheer";

#ifdef ACEHIGH_HAS_GAME_MANAGER
using Table = GameManager;
#else
struct Table {};
#endif

// The table controller owns the win-cheer switch; while it has no accessors
// yet, the stored key is read and written here the same way.
template <class GM>
bool WinCheerOf() {
    if constexpr (requires { GM::IsWinCheer(); }) {
        return GM::IsWinCheer();
    } else {
        return eng::Prefs::GetInt(kWinCheer, 1) == 1;
    }
}

template <class GM>
void ToggleWinCheerOf() {
    if constexpr (requires { GM::ToggleWinCheer(); }) {
        GM::ToggleWinCheer();
    } else {
        eng::Prefs::SetInt(kWinCheer, WinCheerOf<GM>() ? 0 : 1);
    }
}

void Show(eng::Image* toggle, const std::array<eng::SpriteRef, 2>& sprites, int index) {
    if (toggle != nullptr) toggle->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

}  // namespace

float ToggledVolume(float volume) { return volume > 0 ? 0.f : 1.f; }

int VolumeSwitchIndex(float volume) {
    // A stored 0.5 truncates to 0 and shows off; out-of-range values are clamped.
    const int i = static_cast<int>(volume);
    return i >= 1 ? 1 : 0;
}

bool Pause::IsWinCheer() { return WinCheerOf<Table>(); }

void Pause::Refresh() {
    Show(MusicToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetMusicVolume()));
    Show(SoundToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetSoundVolume()));
    Show(WinCheerToggle, OnOffSprites, IsWinCheer() ? 1 : 0);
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
    ToggleWinCheerOf<Table>();
    Refresh();
}

void Pause::ToMenu() {
    if (popup != nullptr) popup->OpenPopup(LanguagePack::GetTranslatedString("TID_SURE_TOMENU", "default"), Loading::LoadMenu);
}

void Pause::Restart() {
    if (popup != nullptr) {
        popup->OpenPopup(LanguagePack::GetTranslatedString("TID_SURE_RESTART", "default"), Loading::LoadGameplay);
    }
}
