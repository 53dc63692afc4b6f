#include "guide/tutorial.h"

#include <iterator>

#include "engine/time.h"
#include "shell/generic_panel.h"
#include "shell/settings.h"
#include "table/game_manager.h"

namespace {

// With the panel's own fade-in the page is opaque 1/13 s after it opens.
constexpr float kFadeInRate = 5;

// The scripted cards: the won hand's hole cards of seats 0 and 2 and its
// board by view, and the lost hand's hole cards of seat 0.
constexpr CardSpec kWinHole0[2] = {{12, 0}, {11, 1}};
constexpr CardSpec kWinHole2[2] = {{9, 2}, {9, 3}};
constexpr CardSpec kWinBoard[5] = {{9, 0}, {11, 3}, {5, 2}, {12, 3}, {11, 0}};
constexpr CardSpec kLoseHole0[2] = {{0, 2}, {5, 3}};

// The bots that play along: the won hand's and the lost hand's.
constexpr int kWinBot = 2;
constexpr int kLoseBot = 4;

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
    if (instance != nullptr) instance->Show(id);
}

void Tutorial::Show(int id) {
    state = id;
    shown.push_back(id);
    if (id == tutEnd2) Settings::SetTutorialCompleted(true);
    for (std::size_t i = 0; i < node().childCount(); ++i)
        node().child(i)->SetActive(static_cast<int>(i) == id);
    if (panel == nullptr) return;
    if (GenericPanel* from = GenericPanel::CurrentPanel())
        from->SwitchToPanel(panel);
    else
        panel->Open();
}

bool Tutorial::IsTutorial() {
    return instance != nullptr && instance->Runs();
}
bool Tutorial::IsWinTutorial() {
    return instance != nullptr && instance->InWonHand();
}
bool Tutorial::IsLoseTutorial() {
    return instance != nullptr && instance->InLostHand();
}
bool Tutorial::IsTutorialOn() {
    return Settings::IsTutorialOn();
}
void Tutorial::ToggleTutorial() {
    Settings::SetTutorialCompleted(IsTutorialOn());
}

ScriptedDeal Tutorial::Deal() const {
    ScriptedDeal deal;
    if (InWonHand()) {
        deal.hole.push_back({0, {kWinHole0[0], kWinHole0[1]}});
        deal.hole.push_back({kWinBot, {kWinHole2[0], kWinHole2[1]}});
        deal.board.assign(std::begin(kWinBoard), std::end(kWinBoard));
    } else if (InLostHand()) {
        deal.hole.push_back({0, {kLoseHole0[0], kLoseHole0[1]}});
    }
    return deal;
}

std::optional<BotMove> Tutorial::Move(int seat, const BotInput& turn) const {
    // In the won hand its bot calls and makes the smallest raise on the river,
    // in the lost hand its bot makes the smallest raise; every other bot folds.
    if (InWonHand()) {
        if (seat != kWinBot) return BotMove{true, 0};
        const bool river = turn.stage == static_cast<int>(GameManager::State::River);
        return BotMove{false, river ? turn.minBet : turn.callAmount};
    }
    if (InLostHand()) return seat == kLoseBot ? BotMove{false, turn.minBet} : BotMove{true, 0};
    return std::nullopt;
}

void Tutorial::OnMoment(TableMoment moment, int street) {
    static constexpr int kTurnPages[4] = {tutCall1, tutBet1, tutBet2, tutCall2};
    switch (moment) {
        // The table asks for the intro pages only while the script runs, and
        // for the third right after the second: a SKIP on the second page
        // still shows the third, which starts the script again.
        case TableMoment::Intro1:
            Show(tutIntro1);
            break;
        case TableMoment::Intro2:
            Show(tutIntro2);
            break;
        case TableMoment::Intro3:
            Show(tutIntro3);
            break;
        case TableMoment::Blinds:
            if (InWonHand()) Show(tutBlinds);
            break;
        case TableMoment::HumanTurn:
            if (InWonHand() && street >= 0 && street < 4)
                Show(kTurnPages[street]);
            else if (InLostHand())
                Show(tutFold);
            break;
        case TableMoment::HandEnd:
            if (InWonHand())
                Show(tutEnd1);
            else if (Runs())
                Show(tutEnd2);
            break;
    }
}

void Tutorial::OKButton() {
    const std::function<void()>* answer = nullptr;
    switch (state) {
        case tutCall1:
        case tutCall2:
            answer = &call;
            break;
        case tutBet1:
        case tutBet2:
            answer = &raiseMin;
            break;
        case tutFold:
            answer = &fold;
            break;
        default:
            break;
    }
    if (answer != nullptr && *answer) (*answer)();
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
    Settings::SetTutorialCompleted(true);
}
