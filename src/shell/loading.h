#pragma once

#include "engine/node.h"

// The loading scene's component: every change between menu and table passes
// through it. It frees what the last scene left, restores normal game time,
// starts the right music and goes on.
class Loading : public eng::Component {
public:
    // Where the loading scene goes next; the last request wins.
    static inline bool toMenu = true;

    static void LoadMenu();
    static void LoadGameplay();

    void Start() override;
};
