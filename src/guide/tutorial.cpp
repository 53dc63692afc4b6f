#include "guide/tutorial.h"

#include "platform/store.h"
#include "platform/time.h"
#include "shell/generic_panel.h"
#include "table/game_manager.h"
#include "tableui/hud.h"

namespace {

constexpr const char* kCompleted = "TutorialCompleted";
// With the panel's own fade-in the page is opaque 1/13 s after it opens.
constexpr float kFadeInRate = 5;

}  // namespace

void Tutorial::Awake() {
    instance = this;
    panel = node().GetComponent<GenericPanel>();
    cg = node().GetComponent<eng::CanvasGroup>();
    // A continued match was never the tutorial.
    state = GameManager::isDefaultGame && IsTutorialOn() && !GameManager::resumeFrom ? tutIntro1
                                                                                     : tutEnd2;
    node().SetActive(false);
}

void Tutorial::OnEnable() {
    eng::Time::SetTimeScale(0);
    if (state <= tutIntro3 && cg != nullptr) cg->alpha = 0;
}

void Tutorial::OnDisable() {
    eng::Time::SetTimeScale(1);
}

void Tutorial::Update() {
    if (cg != nullptr)
        cg->alpha = eng::MoveTowards(cg->alpha, 1, kFadeInRate * eng::Time::unscaledDeltaTime());
}

void Tutorial::ShowTutorial(int id) {
    if (instance == nullptr) return;
    Tutorial& t = *instance;
    t.state = id;
    t.shown.push_back(id);
    if (id == tutEnd2) eng::Prefs::SetInt(kCompleted, 1);
    for (std::size_t i = 0; i < t.node().childCount(); ++i)
        t.node().child(i)->SetActive(static_cast<int>(i) == id);
    if (t.panel == nullptr) return;
    if (GenericPanel* from = GenericPanel::CurrentPanel())
        from->SwitchToPanel(t.panel);
    else
        t.panel->Open();
}

bool Tutorial::IsTutorial() {
    return instance != nullptr && instance->state < tutEnd2;
}
bool Tutorial::IsWinTutorial() {
    return instance != nullptr && instance->state < tutEnd1;
}
bool Tutorial::IsLoseTutorial() {
    return instance != nullptr && (instance->state == tutEnd1 || instance->state == tutFold);
}
bool Tutorial::IsTutorialOn() {
    return eng::Prefs::GetInt(kCompleted, 0) == 0;
}
void Tutorial::ToggleTutorial() {
    eng::Prefs::SetInt(kCompleted, IsTutorialOn() ? 1 : 0);
}

void Tutorial::OKButton() {
    HUD* hud = HUD::instance;
    if (hud == nullptr) return;
    switch (state) {
        case tutCall1:
        case tutCall2:
            hud->CallButton();
            break;
        case tutBet1:
        case tutBet2:
            hud->RaiseMinButton();
            break;
        case tutFold:
            hud->FoldButton();
            break;
        default:
            break;
    }
}

void Tutorial::HELPButton() {
    if (panel != nullptr) panel->Back();
    if (GenericPanel* from = GenericPanel::CurrentPanel();
        from != nullptr && helpPanel != nullptr) {
        from->SwitchToPanel(helpPanel);
    }
}

void Tutorial::SKIPButton() {
    if (panel != nullptr) panel->Back();
    state = tutEnd2;
    eng::Prefs::SetInt(kCompleted, 1);
}
