/*
 * Polls the save trouble and tells each change in a box that fades in and out. Ensure builds the
 * nodes under the persistent root. Update compares the trouble with seen_ and hands a difference
 * to Tell, which sets the text and restarts the clock; the rest of Update keeps the text in the
 * current language and drives the box's alpha until it is hidden.
 */
#include "shell/save_notice.h"

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "lang/language_pack.h"

namespace {

// Alpha per real second: a full fade takes 1/4 s.
constexpr float kFadeRate = 4;
constexpr eng::Vec2 kBoxSize{860, 124};

const char* ReasonId(eng::SaveTrouble t) {
    switch (t) {
        case eng::SaveTrouble::DiskFull:
            return "TID_SAVE_FULL";
        case eng::SaveTrouble::ReadOnly:
            return "TID_SAVE_READONLY";
        case eng::SaveTrouble::InUse:
            return "TID_SAVE_INUSE";
        case eng::SaveTrouble::Refused:
            return "TID_SAVE_REFUSED";
        case eng::SaveTrouble::IoError:
        case eng::SaveTrouble::None:
            break;
    }
    // IoError shares this text with values the switch does not list, so the result is never null.
    // Message handles None before calling.
    return "TID_SAVE_IOERROR";
}

}  // namespace

void SaveNotice::Awake() {
    if (instance != nullptr && instance != this) {
        node().Destroy();
        return;
    }
    instance = this;
    // Troubles found while opening the store are told at the first frame
    // with readable texts.
    seen_ = eng::SaveTrouble::None;
}

void SaveNotice::OnDestroy() {
    // A duplicate that destroyed itself in Awake must not clear the pointer to the notice that
    // stays.
    if (instance == this) instance = nullptr;
}

std::string SaveNotice::Message(eng::SaveTrouble trouble) {
    if (trouble == eng::SaveTrouble::None)
        return LanguagePack::GetTranslatedString("TID_SAVE_RESUMED", "default");
    return LanguagePack::GetTranslatedString("TID_SAVE_FAILED", "default") + " " +
           LanguagePack::GetTranslatedString(ReasonId(trouble), "default");
}

void SaveNotice::Tell(eng::SaveTrouble trouble) {
    if (label != nullptr) label->SetText(Message(trouble));
    shownFor_ = 0;
    if (box != nullptr) {
        // Only a hidden box starts from 0; one already on screen keeps its alpha, so a new reason
        // replaces the old without a blink.
        if (!box->node().activeSelf()) box->alpha = 0;
        box->node().SetActive(true);
    }
}

void SaveNotice::Update() {
    const eng::SaveTrouble now = eng::Prefs::GetSaveTrouble();
    // Told once the texts can be read: start-up loads them a moment later.
    if (now != seen_ && LanguagePack::currentLanguageID() >= 0) {
        // A new reason while one is told replaces it; recovery is told once too.
        Tell(now);
        // Set only after telling: until a language is loaded the difference remains and is told
        // later. A trouble that came and went before then is not told.
        seen_ = now;
    }
    if (box == nullptr || !box->node().activeSelf()) return;
    // A language change while shown shows at once.
    if (label != nullptr) {
        const std::string text = Message(seen_);
        if (text != label->text()) label->SetText(text);
    }
    const float dt = eng::Time::unscaledDeltaTime();
    shownFor_ += dt;
    // The fade-out begins at kShowSeconds, so an undisturbed notice is gone after about 6.25 s.
    const float target = shownFor_ < kShowSeconds ? 1.f : 0.f;
    box->alpha = eng::MoveTowards(box->alpha, target, kFadeRate * dt);
    // The target test matters: a box just shown may still be at 0 and must not be hidden before it
    // fades in.
    if (target == 0 && box->alpha <= 0) box->node().SetActive(false);
}

void SaveNotice::Ensure() {
    eng::Engine* e = eng::Engine::instance();
    if (e == nullptr || instance != nullptr) return;
    eng::Node* root = e->persistentRoot().CreateChild("SaveNotice");
    root->Stretch();

    eng::Node* boxNode = root->CreateChild("Box");
    boxNode->Place({0.5f, 0}, {0.5f, 0}, {0, 20}, kBoxSize);
    auto* group = boxNode->AddComponent<eng::CanvasGroup>();
    auto* bg = boxNode->AddComponent<eng::Image>();
    bg->sprite = eng::Resources::Load("UI/hint_bar");
    bg->color = eng::Color::Hex(0x1c0d0bf0);
    if (bg->sprite && bg->sprite->border[0] + bg->sprite->border[1] + bg->sprite->border[2] +
                              bg->sprite->border[3] >
                          0) {
        bg->type = eng::Image::Type::Sliced;
    }

    eng::Node* textNode = boxNode->CreateChild("Text");
    textNode->Stretch(28, 10, 28, 10);
    auto* text = textNode->AddComponent<eng::Text>();
    text->fontSize = 26;
    text->minFontSize = 16;
    text->wrap = true;
    text->color = eng::Color::Hex(0xffe3a8ff);

    auto* notice = root->AddComponent<SaveNotice>();
    // Awake uses neither box nor label, so they can be set after AddComponent.
    notice->box = group;
    notice->label = text;
    // Only the box is hidden. The component sits on root, which stays active so that Update keeps
    // polling.
    boxNode->SetActive(false);
}
