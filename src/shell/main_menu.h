#pragma once

#include "engine/node.h"

class Popup;

// The menu's main screen: shows the profile header while it is shown, starts
// a quick-play match and asks before the game closes.
class Main : public eng::Component {
public:
    Popup* popup = nullptr;

    void OnEnable() override;

    // Asks TID_SURE_EXIT; yes ends the application.
    void QuitGame();
    // A match with the default settings (and the tutorial while it is on);
    // with a match saved, asks first whether to continue that one instead.
    void Play();
    // The match that was left behind, from the start of its last hand.
    void Continue();
};
