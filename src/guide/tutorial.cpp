#include "guide/tutorial.h"

#include "platform/store.h"
#include "table/game_manager.h"

void Tutorial::Awake() {
    instance = this;
    state = GameManager::isDefaultGame && IsTutorialOn() ? tutIntro1 : tutEnd2;
}

void Tutorial::ShowTutorial(int id) {
    if (instance == nullptr) return;
    instance->state = id;
    instance->shown.push_back(id);
    if (id == tutEnd2) eng::Prefs::SetInt("TutorialCompleted", 1);
}

bool Tutorial::IsTutorial() { return instance != nullptr && instance->state < tutEnd2; }
bool Tutorial::IsWinTutorial() { return instance != nullptr && instance->state < tutEnd1; }
bool Tutorial::IsLoseTutorial() {
    return instance != nullptr && (instance->state == tutEnd1 || instance->state == tutFold);
}
bool Tutorial::IsTutorialOn() { return eng::Prefs::GetInt("TutorialCompleted", 0) == 0; }
void Tutorial::ToggleTutorial() { eng::Prefs::SetInt("TutorialCompleted", IsTutorialOn() ? 1 : 0); }
