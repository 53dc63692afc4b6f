/*
 * Sends the scene's back and click actions to the current panel and the audio manager.
 */
#include "shell/menu_root.h"

#include "shell/audio_manager.h"
#include "shell/generic_panel.h"

void MenuRoot::Start() {
    if (MainPanel != nullptr) MainPanel->Open();
}

void MenuRoot::OnDestroy() {
    // A newer root may already have taken the pointer.
    if (instance == this) instance = nullptr;
}

void MenuRoot::Back() {
    if (GenericPanel* p = GenericPanel::CurrentPanel()) p->Back();
    PlayClick();
}

void MenuRoot::PlayClick() {
    AudioManager::PlayUI(DefaultClip);
}

void MenuRoot::Click() {
    if (instance != nullptr) instance->PlayClick();
}
