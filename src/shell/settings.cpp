#include "shell/settings.h"

#include "guide/tutorial.h"
#include "lang/language_pack.h"
#include "platform/store.h"
#include "progress/avatar.h"
#include "shell/audio_manager.h"
#include "shell/loading.h"
#include "shell/pause.h"
#include "shell/popup.h"

namespace {

void Show(eng::Image* toggle, const std::array<eng::SpriteRef, 2>& sprites, int index) {
    if (toggle != nullptr) toggle->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

}  // namespace

void Settings::OnEnable() {
    Avatar::SetActive(false);
    Refresh();
}

void Settings::Refresh() {
    Show(MusicToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetMusicVolume()));
    Show(SoundToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetSoundVolume()));
    Show(TutorialToggle, OnOffSprites, Tutorial::IsTutorialOn() ? 1 : 0);
    const int language = LanguagePack::currentLanguageID();
    if (LanguageToggle != nullptr && language >= 0 && language < static_cast<int>(Flags.size())) {
        LanguageToggle->SetSprite(Flags[static_cast<std::size_t>(language)]);
    }
    if (MusicTitle != nullptr) MusicTitle->SetText(AudioManager::GetTitle());
}

void Settings::ToggleMusic() {
    AudioManager::SetMusicVolume(ToggledVolume(AudioManager::GetMusicVolume()));
    Refresh();
}

void Settings::ToggleSound() {
    AudioManager::SetSoundVolume(ToggledVolume(AudioManager::GetSoundVolume()));
    Refresh();
}

void Settings::ToggleTutorial() {
    Tutorial::ToggleTutorial();
    Refresh();
}

void Settings::ToggleLanguage() {
    LanguagePack::nextLanguage();
    eng::Prefs::SetInt("Language", LanguagePack::currentLanguageID());
    node().SetActive(false);
    node().SetActive(true);
}

void Settings::PreviousTrack() {
    AudioManager::PreviousClip();
    Refresh();
}

void Settings::NextTrack() {
    AudioManager::NextClip();
    Refresh();
}

void Settings::ResetProgress() {
    if (popup != nullptr) {
        popup->OpenPopup(LanguagePack::GetTranslatedString("TID_SURE_RESET", "default"), [] {
            ClearProgress();
            Loading::LoadMenu();
        });
    }
}

void Settings::ClearProgress() {
    // Without a pack there is no current language: the stored one survives.
    const int current = LanguagePack::currentLanguageID();
    const int language = current >= 0 ? current : eng::Prefs::GetInt("Language", 0);
    eng::Prefs::DeleteAll();
    eng::Prefs::SetInt("Language", language);
    // The switches read on again, so the sound comes back with them.
    AudioManager::ApplyStoredVolumes();
}
