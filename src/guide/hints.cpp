/*
 * Puts one narration line at a time on the text widget: numbered hints are translated first,
 * action lines go in as given, and both end in Show, which records the line and reveals the node
 * that Awake hid.
 */
#include "guide/hints.h"

#include "lang/language_pack.h"

void Hints::Awake() {
    instance = this;
    if (text != nullptr) text->SetText("");
    history.clear();
    node().SetActive(false);
}

void Hints::ShowHint(int id) {
    if (instance != nullptr) instance->OnHint(id);
}

void Hints::ShowHint(const std::string& action) {
    if (instance != nullptr) instance->OnLine(action);
}

void Hints::OnHint(int id) {
    // An ID without a translation comes back as the key itself, so hint 7 would read HINT_ID_7.
    const std::string hint =
        LanguagePack::GetTranslatedString("HINT_ID_" + std::to_string(id), "default");
    Show(kHintTag + hint + "</color>", id == 18);
}

void Hints::OnLine(const std::string& line) {
    Show(kActionTag + line + "</color>", false);
}

const std::deque<std::string>& Hints::GetHistory() {
    static const std::deque<std::string> none;
    return instance == nullptr ? none : instance->history;
}

void Hints::Show(std::string line, bool separator) {
    if (text != nullptr) text->SetText(line);
    if (separator) history.emplace_back("---");
    history.push_back(std::move(line));
    if (history.size() > kHistoryLimit) history.pop_front();
    node().SetActive(true);
}
