#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/sprite.h"
#include "shell/generic_panel.h"

class SetLabelText;

// What a question's two buttons say and do besides yes and no.
struct PopupChoices {
    const char* yes = "TID_YES";  // text IDs of the buttons
    const char* no = "TID_NO";
    // Yes cannot be undone (a reset, a match thrown away): it shows in the
    // warning colour and no in a calm one.
    bool destructive = false;
    // Run by no as it closes; none: no only closes.
    std::function<void()> onNo;

    static PopupChoices Destructive() {
        PopupChoices c;
        c.destructive = true;
        return c;
    }
};

// A panel asking a yes/no question; yes runs the action it was opened with.
class Popup : public GenericPanel {
public:
    eng::Text* Label = nullptr;
    std::function<void()> callback;
    std::function<void()> noCallback;
    // The buttons' texts and pictures, and their looks: [0] for an ordinary
    // question (yes green, no red), [1] for a destructive one (yes red, no gray).
    SetLabelText* yesText = nullptr;
    SetLabelText* noText = nullptr;
    eng::Image* yesPicture = nullptr;
    eng::Image* noPicture = nullptr;
    std::array<eng::SpriteRef, 2> yesLooks;
    std::array<eng::SpriteRef, 2> noLooks;

    // txt is the translated question.
    void OpenPopup(const std::string& txt, std::function<void()> Callback,
                   PopupChoices choices = {});
    // Closes the popup and runs the action (even if the close came too early in the fade-in).
    void Yes();
    // Goes back through the scene's menu root, with the click sound, and runs
    // the choice's other action if it has one.
    void No();
};
