/*
 * Shows the stored options and changes them. Most controls write through AudioManager, GameManager
 * or Prefs and then call Refresh, which rereads every control. The language step instead turns the
 * node off and on, so that OnEnable does the refresh. The reset runs from the popup's yes and
 * loads the menu again.
 */
#include "shell/settings.h"

#include "engine/prefs.h"
#include "lang/language_pack.h"
#include "progress/avatar.h"
#include "shell/audio_manager.h"
#include "shell/loading.h"
#include "shell/pause.h"
#include "shell/popup.h"
#include "table/game_manager.h"

void Settings::OnEnable() {
    Avatar::SetActive(false);
    Refresh();
}

void Settings::Refresh() {
    ShowSwitch(MusicToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetMusicVolume()));
    ShowSwitch(SoundToggle, OnOffSprites, VolumeSwitchIndex(AudioManager::GetSoundVolume()));
    ShowSwitch(TutorialToggle, OnOffSprites, IsTutorialOn() ? 1 : 0);
    ShowSwitch(SpeedToggle, OnOffSprites, GameManager::IsFastGame() ? 1 : 0, "TID_SPEED_FAST",
               "TID_SPEED_NORMAL");
    const int language = LanguagePack::currentLanguageID();
    // A negative ID (no pack) or a language without a flag leaves the picture alone.
    if (LanguageToggle != nullptr && language >= 0 && language < static_cast<int>(Flags.size())) {
        LanguageToggle->SetSprite(Flags[static_cast<std::size_t>(language)]);
    }
    if (MusicTitle != nullptr) MusicTitle->SetText(AudioManager::GetTitle());
    // The number is part of the text ID: level 0 reads TID_BOTLEVEL_0 and TID_BOTLEVEL_INFO_0, so
    // a new level needs both texts.
    const std::string level = std::to_string(GameManager::GetBotLevel());
    if (BotLevelName != nullptr)
        BotLevelName->SetText(
            LanguagePack::GetTranslatedString("TID_BOTLEVEL_" + level, "default"));
    if (BotLevelInfo != nullptr)
        BotLevelInfo->SetText(
            LanguagePack::GetTranslatedString("TID_BOTLEVEL_INFO_" + level, "default"));
}

void Settings::NextBotLevel() {
    // The remainder keeps the level in 0..kBotLevels - 1.
    GameManager::SetBotLevel((GameManager::GetBotLevel() + 1) % kBotLevels);
    Refresh();
}

void Settings::ToggleMusic() {
    AudioManager::SetMusicVolume(ToggledVolume(AudioManager::GetMusicVolume()));
    Refresh();
}

void Settings::ToggleSound() {
    AudioManager::SetSoundVolume(ToggledVolume(AudioManager::GetSoundVolume()));
    Refresh();
}

bool Settings::IsTutorialOn() {
    // A missing key reads as 0, so the tutorial is on for a new player and again after
    // ClearProgress.
    return eng::Prefs::GetInt("TutorialCompleted", 0) == 0;
}

void Settings::SetTutorialCompleted(bool completed) {
    eng::Prefs::SetInt("TutorialCompleted", completed ? 1 : 0);
}

void Settings::ToggleTutorial() {
    // Passing the current state flips it: while on (0) this stores 1, while off (1) it stores 0.
    SetTutorialCompleted(IsTutorialOn());
    Refresh();
}

void Settings::ToggleSpeed() {
    GameManager::ToggleGameSpeed();
    Refresh();
}

void Settings::ToggleLanguage() {
    LanguagePack::nextLanguage();
    eng::Prefs::SetInt("Language", LanguagePack::currentLanguageID());
    // OnEnable needs a change from inactive to active, hence off first.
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
        popup->OpenPopup(
            LanguagePack::GetTranslatedString("TID_SURE_RESET", "default"),
            [] {
                // Cleared before the menu is requested, so the menu starts from the reset values.
                ClearProgress();
                Loading::LoadMenu();
            },
            PopupChoices::Destructive());
    }
}

void Settings::ClearProgress() {
    // Without a pack there is no current language: the stored one survives.
    const int current = LanguagePack::currentLanguageID();
    // Must be read before DeleteAll; afterwards the stored language would be gone and the fallback
    // would give 0.
    const int language = current >= 0 ? current : eng::Prefs::GetInt("Language", 0);
    eng::Prefs::DeleteAll();
    eng::Prefs::SetInt("Language", language);
    // The switches read on again, so the sound comes back with them.
    AudioManager::ApplyStoredVolumes();
}
