#pragma once

#include <array>
#include <vector>

#include "engine/sprite.h"
#include "engine/widgets.h"

class Popup;

// The menu's settings screen: music, sound and tutorial switches, the
// language step with the flag of the current language, the bots' level, the music track
// playing with the previous and next track, and the progress reset behind a
// confirmation. The profile header is hidden while it is shown.
class Settings : public eng::Component {
public:
    Popup* popup = nullptr;
    std::array<eng::SpriteRef, 2> OnOffSprites;  // 0 off, 1 on
    std::vector<eng::SpriteRef> Flags;           // by language index
    eng::Image* MusicToggle = nullptr;
    eng::Image* SoundToggle = nullptr;
    eng::Image* TutorialToggle = nullptr;
    eng::Image* SpeedToggle = nullptr;  // on: fast
    eng::Image* LanguageToggle = nullptr;
    eng::Text* MusicTitle = nullptr;    // the title of the track playing
    eng::Text* BotLevelName = nullptr;  // the bots' level and its one-line description
    eng::Text* BotLevelInfo = nullptr;

    void OnEnable() override;

    void Refresh();
    void ToggleMusic();
    void ToggleSound();
    void ToggleTutorial();
    void ToggleSpeed();
    // The next language, stored at once; the screen is shown again so that
    // every label on it translates itself.
    void ToggleLanguage();
    // The next bot level ("BotLevel"), Classic again after the last.
    void NextBotLevel();
    void PreviousTrack();
    void NextTrack();
    // Asks TID_SURE_RESET; yes deletes every stored value but the language
    // and enters the menu afresh.
    void ResetProgress();

    // The reset itself.
    static void ClearProgress();

    // "TutorialCompleted" is 0: the next quick-play match is the tutorial.
    static bool IsTutorialOn();
    static void SetTutorialCompleted(bool completed);
};
