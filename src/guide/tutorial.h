#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/node.h"
#include "engine/widgets.h"
#include "table/table_ports.h"

class GenericPanel;

// The scripted first match: eleven pages, one at a time, on a panel of the
// table screen. As the table's script it deals the cards and plays the bots
// while the page number says so; as its listener it shows the page of each
// table moment of the first two hands. Without a Tutorial wired to the table
// the match is a normal game. A page stops game time while shown.
class Tutorial : public eng::Component, public TableListener, public TableScript {
public:
    static constexpr int tutIntro1 = 0;
    static constexpr int tutIntro2 = 1;
    static constexpr int tutIntro3 = 2;
    static constexpr int tutBlinds = 3;
    static constexpr int tutCall1 = 4;
    static constexpr int tutBet1 = 5;
    static constexpr int tutBet2 = 6;
    static constexpr int tutCall2 = 7;
    static constexpr int tutEnd1 = 8;
    static constexpr int tutFold = 9;
    static constexpr int tutEnd2 = 10;

    static inline Tutorial* instance = nullptr;

    // The rules help that HELP opens.
    GenericPanel* helpPanel = nullptr;
    // The panel on the tutorial's own node; its children are the pages.
    GenericPanel* panel = nullptr;
    eng::CanvasGroup* cg = nullptr;
    // The page shown or last shown; 10 once the tutorial is over.
    int state = tutEnd2;
    std::vector<int> shown;  // every page asked for, in order
    // What OK answers on the action pages (the controls' call, smallest raise
    // and fold); the scene points them at the action controls.
    std::function<void()> call, raiseMin, fold;

    static void ShowTutorial(int id);
    static bool IsTutorial();      // running: state below 10
    static bool IsWinTutorial();   // intro pages or the first, won hand
    static bool IsLoseTutorial();  // the second hand, which teaches folding
    static bool IsTutorialOn();    // "TutorialCompleted" is 0
    static void ToggleTutorial();

    // What OK does on the action pages: call, raise or fold.
    void OKButton();
    void HELPButton();
    void SKIPButton();

    // Runs only in a default game that has not completed the tutorial.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The table's script: the won hand's cards and bots, then the lost hand's.
    bool Running() const override { return Runs(); }
    ScriptedDeal Deal() const override;
    std::optional<BotMove> Move(int seat, const BotInput& turn) const override;
    // The page each table moment shows while the tutorial runs.
    void OnMoment(TableMoment moment, int street) override;

    ~Tutorial() override {
        if (instance == this) instance = nullptr;
    }

private:
    void Show(int id);
    bool Runs() const { return state < tutEnd2; }
    bool InWonHand() const { return state < tutEnd1; }
    bool InLostHand() const { return state == tutEnd1 || state == tutFold; }
};
