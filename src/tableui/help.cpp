/*
 * Fills and drives the help panel with its three pages: hand rankings, actions and rules. Showing
 * the panel rebuilds the pictures and texts, then opens the ranking page with everything visible.
 * The tab methods all go through ShowPage, which switches pages and resizes the scroll area.
 * Scrolling to the top is put off through changed_ until LateUpdate. Widgets that are not wired
 * are skipped.
 */
#include "tableui/help.h"

#include <string>

#include "lang/language_pack.h"
#include "progress/skin_manager.h"

namespace {

std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

void ToTop(eng::ScrollRect* scroll) {
    // The normalized position runs from 0 at the bottom to 1 at the top.
    if (scroll != nullptr) scroll->SetVerticalNormalizedPosition(1);
}

}  // namespace

// clang-format off
const Card Help::kExamples[10][5] = {
    {{12, 1}, {11, 1}, {10, 1}, {9, 1}, {8, 1}},   // royal flush
    {{7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}},      // straight flush
    {{12, 0}, {12, 2}, {12, 1}, {12, 3}, {9, 2}},  // four of a kind
    {{12, 0}, {12, 2}, {12, 1}, {11, 2}, {11, 1}}, // full house
    {{12, 2}, {10, 2}, {7, 2}, {6, 2}, {2, 2}},    // flush
    {{11, 0}, {10, 2}, {9, 1}, {8, 2}, {7, 0}},    // straight
    {{12, 0}, {12, 2}, {12, 1}, {9, 2}, {8, 0}},   // three of a kind
    {{10, 0}, {10, 2}, {8, 1}, {8, 3}, {0, 0}},    // two pair
    {{11, 1}, {11, 2}, {5, 2}, {1, 0}, {0, 1}},    // one pair
    {{12, 1}, {6, 3}, {5, 1}, {2, 0}, {0, 3}},     // high card
};
// clang-format on

void Help::OnEnable() {
    // Rebuilt on every showing, so a new deck or language shows at once.
    if (RankingPanel != nullptr) {
        for (int row = 0; row < 10; ++row) {
            for (int c = 0; c < 5; ++c) {
                // Row 3, card 2 is looked up as "3/Cards/2". The rows of kExamples, the panel's
                // children and the TID_RANKING_ texts must therefore keep the same order.
                eng::Node* n =
                    RankingPanel->Find(std::to_string(row) + "/Cards/" + std::to_string(c));
                auto* img = n != nullptr ? n->GetComponent<eng::Image>() : nullptr;
                if (img == nullptr) continue;
                const Card& e = kExamples[row][c];
                img->SetSprite(SkinManager::GetCardSprite(e.rank, e.suit));
            }
        }
    }
    for (std::size_t i = 0; i < rankingLabels.size(); ++i) {
        if (rankingLabels[i] == nullptr) continue;
        // The shown number starts at 1 but the text ID at 0, so the first label is "1. " followed
        // by TID_RANKING_0.
        rankingLabels[i]->SetText(std::to_string(i + 1) + ". " +
                                  T("TID_RANKING_" + std::to_string(i)));
    }
    if (CallText != nullptr) CallText->SetText(T("TID_CHECK") + " / " + T("TID_CALL"));
    if (BetText != nullptr) BetText->SetText(T("TID_BET") + " / " + T("TID_RAISE"));
    ShowRanking();
    Hide(false);
}

void Help::LateUpdate() {
    if (!changed_) return;
    changed_ = false;
    ToTop(scroll);
}

void Help::ShowPage(eng::Node* page, eng::Button* tab) {
    const std::pair<eng::Node*, eng::Button*> pages[3] = {
        {RankingPanel, RankingButton}, {ActionsPanel, ActionsButton}, {RulesPanel, RulesButton}};
    for (const auto& [p, b] : pages) {
        if (p != nullptr) p->SetActive(p == page);
        // The open page's own tab button is hidden, leaving only the buttons that lead elsewhere.
        if (b != nullptr) b->node().SetActive(b != tab);
    }
    // The scroll area's height follows the page shown.
    if (scroll != nullptr && scroll->content != nullptr && page != nullptr) {
        scroll->content->sizeDelta.y = page->sizeDelta.y;
    }
}

void Help::ShowRanking() {
    ShowPage(RankingPanel, RankingButton);
}

void Help::ShowActions() {
    ShowPage(ActionsPanel, ActionsButton);
}

void Help::ShowRules() {
    ShowPage(RulesPanel, RulesButton);
    // Leaves the jump to the top to LateUpdate, after the page and its height have been switched.
    changed_ = true;
}

void Help::Hide(bool val) {
    // Hiding fades the background to a tenth of its opacity and removes the controls; false brings
    // both back.
    if (bg != nullptr) bg->color = eng::Color{1, 1, 1, val ? 0.1f : 1.f};
    for (eng::Node* n : {Top, Bottom, Back}) {
        if (n != nullptr) n->SetActive(!val);
    }
}

void Help::HideHelp() {
    // Works as a toggle that reads its state from Top. Without Top it can only show.
    Hide(Top != nullptr && Top->activeSelf());
}

void HelpMenu::LateUpdate() {
    if (!changed_) return;
    changed_ = false;
    ToTop(scroll);
}
