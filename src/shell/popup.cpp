/*
 * Asks a question as a panel on top of the current one and keeps the action for yes until the
 * answer.
 */
#include "shell/popup.h"

#include <cassert>

#include "shell/menu_root.h"

void Popup::OpenPopup(const std::string& txt, std::function<void()> Callback) {
    if (Label != nullptr) Label->SetText(txt);
    callback = std::move(Callback);
    GenericPanel* from = CurrentPanel();
    assert(from != nullptr && "a popup opens from the current panel");
    if (from != nullptr) {
        from->SwitchToPanel(this);
    } else {
        Open();
    }
}

void Popup::Yes() {
    // Goes back first, so that the action starts from the panel beneath.
    Back();
    if (callback) callback();
}

void Popup::No() {
    if (MenuRoot::instance != nullptr) {
        MenuRoot::instance->Back();
    } else {
        Back();
    }
}
