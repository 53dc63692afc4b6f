#pragma once

#include <string>

#include "engine/widgets.h"
#include "os/store.h"

// A small notice at the top of the screen, over every scene, that tells the
// player once when progress cannot be saved (and why), and once when saving
// works again. It watches the settings store's save trouble every frame and
// survives scene changes; it never takes a touch.
class SaveNotice : public eng::Component {
public:
    static inline SaveNotice* instance = nullptr;

    eng::CanvasGroup* box = nullptr;  // hidden while nothing is told
    eng::Text* label = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Creates the notice among the survivors of scene changes, unless one exists.
    static void Ensure();
    // The translated sentence for a trouble (None: saving works again).
    static std::string Message(eng::SaveTrouble trouble);
    // Seconds of real time a notice stays up.
    static constexpr float kShowSeconds = 6;

private:
    void Tell(eng::SaveTrouble trouble);
    eng::SaveTrouble seen_ = eng::SaveTrouble::None;
    float shownFor_ = 0;
};
