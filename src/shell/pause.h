#pragma once

#include <array>

#include "engine/sprite.h"
#include "engine/widgets.h"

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

// Shows a switch's state: its picture (0 off, 1 on) and, in the label named
// "State" beside it, the translated word for that state.
void ShowSwitch(eng::Image* toggle, const std::array<eng::SpriteRef, 2>& sprites, int index,
                const char* onId = "TID_ON", const char* offId = "TID_OFF");

// Flips a stored volume between off and full: anything above 0 goes to 0.
float ToggledVolume(float volume);
// The on/off picture index of a stored volume: truncated, kept to 0 or 1.
int VolumeSwitchIndex(float volume);
