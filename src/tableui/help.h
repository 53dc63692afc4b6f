#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/widgets.h"
#include "eval/card.h"

// The three-page rules help: hand rankings drawn with the player's deck, the
// actions and the rules, switched by tabs. Its frame (top bar, bottom bar,
// back button and opaque background) folds away so the table shows through.
class Help : public eng::Component {
public:
    eng::Node* Top = nullptr;
    eng::Node* Bottom = nullptr;
    eng::Node* Back = nullptr;
    eng::Image* bg = nullptr;
    eng::Button* RankingButton = nullptr;
    eng::Button* ActionsButton = nullptr;
    eng::Button* RulesButton = nullptr;
    // Rankings rows "0".."9", each with "Cards/0".."Cards/4" images.
    eng::Node* RankingPanel = nullptr;
    eng::Node* ActionsPanel = nullptr;
    eng::Node* RulesPanel = nullptr;
    eng::Text* CallText = nullptr;
    eng::Text* BetText = nullptr;
    eng::ScrollRect* scroll = nullptr;
    std::vector<eng::Text*> rankingLabels;

    // The example hand of each ranking row.
    static const Card kExamples[10][5];

    void OnEnable() override;
    void LateUpdate() override;

    void ShowRanking();
    void ShowActions();
    void ShowRules();
    // true folds the frame away, false brings it back.
    void Hide(bool val);
    void HideHelp();

    bool changed() const { return changed_; }

private:
    void ShowPage(eng::Node* page, eng::Button* tab);
    bool changed_ = false;
};

// The menu's one-page help: starts at the top whenever it is shown.
class HelpMenu : public eng::Component {
public:
    eng::ScrollRect* scroll = nullptr;

    void OnEnable() override { changed_ = true; }
    void LateUpdate() override;

private:
    bool changed_ = false;
};
