#pragma once

#include <array>

#include "platform/sprite.h"
#include "platform/widgets.h"

class Popup;

// The table's pause screen: music, sound and win-cheer switches, and the ways
// to the menu and to a new match, each behind a confirmation.
class Pause : public eng::Component {
public:
    Popup* popup = nullptr;
    std::array<eng::SpriteRef, 2> OnOffSprites;  // 0 off, 1 on
    eng::Image* MusicToggle = nullptr;
    eng::Image* SoundToggle = nullptr;
    eng::Image* WinCheerToggle = nullptr;

    void OnEnable() override { Refresh(); }

    void Refresh();
    void ToggleMusic();
    void ToggleSound();
    void ToggleWinCheer();
    void ToMenu();
    void Restart();

    // The table's win-cheer switch.
    static bool IsWinCheer();
};

// Flips a stored volume between off and full: anything above 0 goes to 0.
float ToggledVolume(float volume);
// The on/off picture index of a stored volume: truncated, kept to 0 or 1.
int VolumeSwitchIndex(float volume);
