/*
 * Rebuilds the panel text from the hint history whenever the panel is enabled, with blank lines
 * between entries, and flags the scroll for the next LateUpdate, which then acts once.
 */
#include "guide/hints_history.h"

#include "guide/hints.h"

void HintsHistory::OnEnable() {
    const auto& history = Hints::GetHistory();
    std::string all;
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (i > 0) all += "\n\n";
        all += history[i];
    }
    if (text != nullptr) {
        text->SetText(std::move(all));
        if (fitText) fitText(*text);
    }
    changed_ = true;
}

void HintsHistory::LateUpdate() {
    if (!changed_) return;
    changed_ = false;
    if (scroll != nullptr) scroll->SetVerticalNormalizedPosition(0);
}
