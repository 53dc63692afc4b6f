/*
 * Translates through the "default" base each time the component is enabled; an empty ID or a node
 * without a text leaves everything as it is.
 */
#include "lang/set_label_text.h"

#include "lang/language_pack.h"

void SetLabelText::Awake() {
    label = node().GetComponent<eng::Text>();
}

void SetLabelText::Refresh() {
    if (label == nullptr) label = node().GetComponent<eng::Text>();
    if (label == nullptr || stringID.empty()) return;
    label->SetText(LanguagePack::GetTranslatedString(stringID, "default"));
}

SetLabelText* SetLabelText::Add(eng::Node& node, std::string id) {
    // The text goes on first so that Awake can find it.
    if (node.GetComponent<eng::Text>() == nullptr) node.AddComponent<eng::Text>();
    auto* s = node.AddComponent<SetLabelText>();
    s->stringID = std::move(id);
    // Outside a scene build the component is already enabled: translate now.
    if (s->isActiveAndEnabled()) s->Refresh();
    return s;
}
