/*
 * Starts or resumes matches and quits from the menu. Play looks for a saved match and, if there is
 * one, lets the popup decide: yes runs the default game, no runs Continue. Both set up GameManager
 * before Loading changes the scene.
 */
#include "shell/main_menu.h"

#include <utility>

#include "engine/engine.h"
#include "lang/language_pack.h"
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
    // Loaded again here, not handed over by Play; with no snapshot the call does nothing.
    const std::optional<MatchSnapshot> snapshot = MatchSnapshot::Load();
    if (!snapshot) return;
    GameManager::ContinueMatch(*snapshot);
    Loading::LoadGameplay();
}

void Main::Play() {
    const auto play = [] {
        GameManager::isDefaultGame = true;
        Loading::LoadGameplay();
    };
    // A saved match is never thrown away without a word: continue it, or
    // start the new one in its place.
    if (popup != nullptr && MatchSnapshot::Load().has_value()) {
        PopupChoices choices = PopupChoices::Destructive();
        choices.yes = "TID_NEWMATCH";
        choices.no = "TID_CONTINUE";
        // Captures this, so the component must still exist when no is pressed.
        choices.onNo = [this] { Continue(); };
        popup->OpenPopup(LanguagePack::GetTranslatedString("TID_SURE_NEWMATCH", "default"), play,
                         std::move(choices));
        return;
    }
    play();
}
