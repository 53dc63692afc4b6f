/*
 * Shows a question as a panel and keeps its two actions until a button is pressed. OpenPopup
 * replaces both, so none is left from an earlier question. Yes and No go back first and run their
 * action afterwards.
 */
#include "shell/popup.h"

#include <cassert>
#include <utility>

#include "lang/set_label_text.h"
#include "shell/menu_root.h"

void Popup::OpenPopup(const std::string& txt, std::function<void()> Callback,
                      PopupChoices choices) {
    if (Label != nullptr) Label->SetText(txt);
    callback = std::move(Callback);
    noCallback = std::move(choices.onNo);
    for (auto [text, id] : {std::pair{yesText, choices.yes}, std::pair{noText, choices.no}}) {
        if (text == nullptr) continue;
        text->stringID = id;
        text->Refresh();
    }
    const std::size_t look = choices.destructive ? 1 : 0;
    // A look without a sprite leaves the picture as it is.
    if (yesPicture != nullptr && yesLooks[look]) yesPicture->SetSprite(yesLooks[look]);
    if (noPicture != nullptr && noLooks[look]) noPicture->SetSprite(noLooks[look]);
    GenericPanel* from = CurrentPanel();
    assert(from != nullptr && "a popup opens from the current panel");
    if (from != nullptr) {
        from->SwitchToPanel(this);
    } else {
        Open();
    }
}

void Popup::Yes() {
    Back();
    if (callback) callback();
}

void Popup::No() {
    if (MenuRoot::instance != nullptr) {
        MenuRoot::instance->Back();
    } else {
        Back();
    }
    // Moved out before the call, so it runs once and may itself store a new noCallback.
    if (const std::function<void()> then = std::exchange(noCallback, nullptr)) then();
}
