#pragma once

#include <functional>
#include <string>

#include "shell/generic_panel.h"

// A panel asking a yes/no question; yes runs the action it was opened with.
class Popup : public GenericPanel {
public:
    eng::Text* Label = nullptr;
    std::function<void()> callback;

    // txt is the translated question.
    void OpenPopup(const std::string& txt, std::function<void()> Callback);
    // Closes the popup and runs the action (even if the close came too early in the fade-in).
    void Yes();
    // Goes back through the scene's menu root, with the click sound.
    void No();
};
