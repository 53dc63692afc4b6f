#pragma once

#include <optional>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/widgets.h"

// Where the main camera goes when a panel opens.
struct CameraPose {
    eng::Vec3 position;
    eng::Vec3 rotation;
};

// A screen of a scene. One panel at a time is current and answers the back
// key; SwitchToPanel moves forward and remembers the way back, Back returns.
// An overlay (showPreviousScreen) leaves the screen beneath it visible.
class GenericPanel : public eng::Component {
public:
    // The panel that receives the back key; none once its scene is gone.
    static GenericPanel* CurrentPanel() { return current_; }
    static void SetCurrentPanel(GenericPanel* panel) { current_ = panel; }

    bool showPreviousScreen = false;
    std::optional<CameraPose> CameraPosition;
    GenericPanel* BackPanel = nullptr;
    // Runs first on Back, when the scene gave it any actions.
    eng::Event<> BackEvent;
    eng::CanvasGroup* cg = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the panel, fading it in when it was hidden.
    void Open();
    void Close();
    void SwitchToPanel(GenericPanel* Panel);
    // Like SwitchToPanel but keeps Panel's way back, so going back skips this panel.
    void SwapWithPanel(GenericPanel* Panel);
    // Ignored while the panel is still fading in.
    void Back();

private:
    static inline GenericPanel* current_ = nullptr;
    // One back key press moves one panel, even when the next panel is already visible.
    static inline long backKeyFrame_ = -1;
};
