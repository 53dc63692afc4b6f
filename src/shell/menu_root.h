#pragma once

#include "engine/audio.h"
#include "engine/node.h"

class GenericPanel;

// Opens the scene's first panel and gives the scene's controls their back
// and click actions. One per scene that shows panels.
class MenuRoot : public eng::Component {
public:
    static inline MenuRoot* instance = nullptr;

    GenericPanel* MainPanel = nullptr;
    eng::AudioClipRef DefaultClip;  // the click sound

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    // The current panel goes back, then the click sounds.
    void Back();
    void PlayClick();
    // Click sound without requiring a menu root in the scene.
    static void Click();
};
