/*
 * Turns the menu's choices into a confirmation or a load of the gameplay scene, after telling
 * GameManager which match is to be played.
 */
#include "shell/main_menu.h"

#include "lang/language_pack.h"
#include "platform/engine.h"
#include "progress/avatar.h"
#include "shell/loading.h"
#include "shell/popup.h"
#include "table/game_manager.h"

void Main::OnEnable() {
    Avatar::SetActive(true);
}

void Main::QuitGame() {
    if (popup != nullptr) {
        popup->OpenPopup(LanguagePack::GetTranslatedString("TID_SURE_EXIT", "default"),
                         eng::Application::Quit);
    }
}

void Main::Continue() {
    const std::optional<MatchSnapshot> snapshot = MatchSnapshot::Load();
    // Without a stored match the press does nothing.
    if (!snapshot) return;
    GameManager::ContinueMatch(*snapshot);
    Loading::LoadGameplay();
}

void Main::Play() {
    GameManager::isDefaultGame = true;
    Loading::LoadGameplay();
}
