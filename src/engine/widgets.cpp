/*
 * Holds the behaviour of the interface components: text, buttons, sliders, input fields, scrolling
 * and keyframe animation. Pointer handlers and per-frame updates feed a few central routines
 * (Slider::Set, InputField::SetText, ScrollRect::Clamp, Animator::Apply), which keep values in
 * range and write the result to nodes or other components. Changes that affect the picture end in
 * Dirty, which notifies the engine. Whether a control accepts input depends on its own flag and on
 * the CanvasGroups of its node and all its ancestors.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/time.h"

namespace eng {
namespace {

// Does nothing when there is no engine instance, so components can be changed without one.
void Dirty() {
    if (Engine* e = Engine::instance()) e->MarkDirty();
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t Utf8Length(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Keeps the first n characters (not bytes) of a UTF-8 string.
std::string Utf8Prefix(const std::string& s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts just before the lead byte of the next character, so none is split: "aéb" with n
            // = 2 gives the three bytes of "aé".
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

}  // namespace

void Text::SetText(std::string t) {
    // While revision_ is 0 equal text is not skipped, so even an empty string takes effect then.
    if (t == text_ && revision_ != 0) return;
    text_ = std::move(t);
    // runs() parses by this copy, so a later change of richText counts only from the next text
    // that is accepted here.
    parseRich_ = richText;
    parsed_ = false;
    ++revision_;
    Dirty();
}

// Parses on the first read after a change and then returns the cached list. The reference shows
// new contents once runs() is called after another change.
const std::vector<TextRun>& Text::runs() const {
    if (!parsed_) {
        parsed_ = true;
        if (parseRich_) {
            runs_ = ParseMarkup(text_);
        } else if (text_.empty()) {
            runs_.clear();
        } else {
            runs_.assign(1, TextRun{text_, false, {}, false, false});
        }
    }
    return runs_;
}

std::string Text::plainText() const {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

// Alphas multiply up the tree: a group at 0.5 inside another at 0.5 gives 0.25.
float GroupAlpha(const Node& node) {
    float a = 1;
    for (const Node* n = &node; n != nullptr; n = n->parent()) {
        if (auto* g = n->GetComponent<CanvasGroup>()) a *= g->alpha;
    }
    return a;
}

bool GroupsInteractable(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->parent()) {
        if (auto* g = n->GetComponent<CanvasGroup>(); g != nullptr && !g->interactable)
            return false;
    }
    return true;
}

void Button::Awake() {
    // A graphic assigned beforehand is kept.
    if (targetGraphic == nullptr) targetGraphic = node().GetComponent<Image>();
}

Color Button::tint() const {
    if (!interactable || !GroupsInteractable(node())) return colors.disabled;
    return pressed_ ? colors.pressed : colors.normal;
}

bool Button::AcceptsPointer() const {
    return interactable && GroupsInteractable(node());
}

void Button::OnPointerUp(Vec2, bool over) {
    pressed_ = false;
    // A press dragged off the button and released elsewhere is no click. The state is tested again
    // because the button may have been disabled since the press.
    if (over && AcceptsPointer() && isActiveAndEnabled()) onClick.Invoke();
}

float Slider::normalizedValue() const {
    // An empty or inverted range gives 0 instead of dividing by zero or a negative width.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f;
}

void Slider::SetMinValue(float v) {
    min_ = wholeNumbers ? std::round(v) : v;
    // Fits the current value to the new limit and notifies if it moved: with a maximum of 10,
    // raising the minimum to 5 turns a value of 2 into 5.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = wholeNumbers ? std::round(v) : v;
    Set(value_, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Slider::SetNormalizedValue(float t) {
    Set(min_ + (max_ - min_) * Clamp01(t), true);
}

void Slider::Set(float v, bool notify) {
    // Like the engines it imitates, the minimum wins when the range is inverted.
    v = std::max(min_, std::min(v, max_));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because the limits may have moved: 5 lies at 0.5 of 0..10
    // but at 0.25 of 0..20.
    UpdateVisuals();
    // The value is stored before the event, so a handler that sets the same value again does not
    // cause another event.
    if (changed && notify) onValueChanged.Invoke(value_);
}

bool Slider::AcceptsPointer() const {
    return interactable && GroupsInteractable(node());
}

// Maps the pointer's x to a share of the width: x = 150 on a slider from 100 with width 200 gives
// 0.25. Positions beyond the ends are clamped, and a slider without width is left alone.
void Slider::SetFromPointer(Vec2 p) {
    const Rect r = node().WorldRect();
    if (r.w <= 0) return;
    SetNormalizedValue((p.x - r.x) / r.w);
}

// The fill is stretched from the left edge to the value, while the handle has both x anchors on
// it. The y anchors stay as they were.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (fillRect != nullptr) {
        fillRect->anchorMin = {0, fillRect->anchorMin.y};
        fillRect->anchorMax = {t, fillRect->anchorMax.y};
    }
    if (handleRect != nullptr) {
        handleRect->anchorMin = {t, handleRect->anchorMin.y};
        handleRect->anchorMax = {t, handleRect->anchorMax.y};
    }
    Dirty();
}

void InputField::SetText(std::string t) {
    // The limit counts characters, not bytes, and 0 or less means none. Cutting comes before the
    // comparison, so typing into a full field changes nothing and raises no event.
    if (characterLimit > 0 && Utf8Length(t) > static_cast<std::size_t>(characterLimit)) {
        t = Utf8Prefix(t, static_cast<std::size_t>(characterLimit));
    }
    if (t == text_) return;
    text_ = std::move(t);
    Refresh();
    onValueChanged.Invoke(text_);
}

bool InputField::isFocused() const {
    Engine* e = node().engine();
    return e != nullptr && e->events().focused() == this;
}

void InputField::Insert(const std::string& utf8) {
    std::string clean;
    for (char c : utf8) {
        // Drops control characters. The cast matters where char is signed: the bytes of non-ASCII
        // characters would be negative and get lost.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
    }
    if (!clean.empty()) SetText(text_ + clean);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the start of the last character, so "aé" becomes "a"
    // and not a broken sequence.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

// Focus is given up before onEndEdit is raised. The event comes even if the field had no focus.
void InputField::EndEdit() {
    Engine* e = node().engine();
    if (e != nullptr && e->events().focused() == this) e->events().SetFocus(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!isFocused()) return;
    Engine* e = node().engine();
    const Input& in = e->input();
    // Text goes in before the keys are handled, so characters arriving in the same frame as Enter
    // are part of the text passed to onEndEdit.
    if (!in.text().empty()) Insert(in.text());
    if (in.KeyDown(Key::Backspace)) Backspace();
    if (in.KeyDown(Key::Enter)) EndEdit();
}

void InputField::OnDisable() {
    // Ends the edit so that a disabled field does not keep the focus.
    if (isFocused()) EndEdit();
}

bool InputField::AcceptsPointer() const {
    return interactable && GroupsInteractable(node());
}

void InputField::OnPointerUp(Vec2, bool over) {
    if (!over) return;
    if (Engine* e = node().engine()) e->events().SetFocus(this);
    Dirty();
}

void InputField::Refresh() {
    if (textComponent != nullptr) textComponent->SetText(text_);
    if (placeholder != nullptr) placeholder->SetActive(text_.empty());
}

void ScrollRect::Awake() {
    node().clipChildren = true;
}

namespace {

// The distance content can travel: 900 high in a viewport of 600 gives 300. It is 0 when the
// content fits or is missing, which also spares the position getters a null check.
float Range(const Node& viewport, const Node* content, bool verticalAxis) {
    if (content == nullptr) return 0;
    const Vec2 v = viewport.size();
    const Vec2 c = content->size();
    return std::max(0.f, verticalAxis ? c.y - v.y : c.x - v.x);
}

}  // namespace

// Content is laid out from the viewport's top-left: scrolling down moves it up.
float ScrollRect::verticalNormalizedPosition() const {
    const float range = Range(node(), content, true);
    // With nothing to scroll the position is the top, 1. Otherwise, with a range of 300, an offset
    // of -75 gives 0.75.
    if (range <= 0) return 1;
    return 1 - Clamp01(-content->anchoredPosition.y / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (content == nullptr) return;
    content->anchoredPosition.y = -(1 - Clamp01(v)) * Range(node(), content, true);
    Dirty();
}

float ScrollRect::horizontalNormalizedPosition() const {
    const float range = Range(node(), content, false);
    // Here 0 is the start, the left edge, unlike the vertical position, which starts at 1.
    if (range <= 0) return 0;
    return Clamp01(-content->anchoredPosition.x / range);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    if (content == nullptr) return;
    content->anchoredPosition.x = -Clamp01(v) * Range(node(), content, false);
    Dirty();
}

// Drags are measured from these two starting points, not added up step by step, so content pulled
// past its end stays in line with the pointer when it comes back.
void ScrollRect::OnPointerDown(Vec2 p) {
    dragStart_ = p;
    if (content != nullptr) contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(Vec2 p) {
    if (content == nullptr) return;
    // Pointer movement is divided by the world scale: 40 units at scale 2 move the content by 20.
    // A scale of 0 is treated as 1 to avoid dividing by zero.
    const Vec2 scale = node().WorldScale();
    if (vertical)
        content->anchoredPosition.y =
            contentStart_.y + (p.y - dragStart_.y) / (scale.y != 0 ? scale.y : 1);
    if (horizontal)
        content->anchoredPosition.x =
            contentStart_.x + (p.x - dragStart_.x) / (scale.x != 0 ? scale.x : 1);
    Clamp();
}

void ScrollRect::OnWheel(float dy) {
    if (content == nullptr) return;
    // The wheel moves the horizontal axis only when vertical scrolling is off.
    if (vertical)
        content->anchoredPosition.y += dy * wheelStep;
    else if (horizontal)
        content->anchoredPosition.x += dy * wheelStep;
    Clamp();
}

// Keeps each offset between minus its range and 0: with a range of 300, -350 becomes -300 and 20
// becomes 0. Content must not be null here; the callers check it.
void ScrollRect::Clamp() {
    const float rv = Range(node(), content, true);
    const float rh = Range(node(), content, false);
    content->anchoredPosition.y = std::clamp(content->anchoredPosition.y, -rv, 0.f);
    content->anchoredPosition.x = std::clamp(content->anchoredPosition.x, -rh, 0.f);
    Dirty();
}

void Animator::AddState(State s) {
    // A state of the same name is replaced. The playing state is looked up by name, so a
    // replacement takes over at the current time.
    std::erase_if(states_, [&](const State& o) { return o.name == s.name; });
    states_.push_back(std::move(s));
}

bool Animator::HasState(const std::string& name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const State& s) { return s.name == name; });
}

void Animator::Play(const std::string& name) {
    // An unknown name leaves the current animation running.
    if (!HasState(name)) return;
    current_ = name;
    t_ = 0;
    playing_ = true;
    // Shows the first pose at once instead of at the next Update. Playing the current state again
    // restarts it.
    Apply();
}

void Animator::Stop() {
    playing_ = false;
}

void Animator::Update() {
    if (!playing_) return;
    // Unscaled time keeps an animation moving while the game is paused at scale 0.
    t_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Apply();
}

namespace {

// Interpolates linearly between keys, which must be in rising time order, and holds the end values
// outside them. Keys (0, 1) and (2, 5) give 2 at t = 0.5. Two keys at the same time make a jump:
// the first counts up to that time, the second after it.
float Sample(const std::vector<Animator::Key>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Animator::Key& a = keys[i - 1];
            const Animator::Key& b = keys[i];
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

}  // namespace

void Animator::Apply() {
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](const State& s) { return s.name == current_; });
    if (it == states_.end()) return;
    const State& s = *it;
    float t = t_;
    if (s.loop && s.length > 0) {
        // A loop wraps round: with length 2, time 5 samples at 1.
        t = std::fmod(t_, s.length);
    } else if (t_ >= s.length) {
        // Samples exactly at the end, so the last pose is written even if the frame overshot it. A
        // looping state of length 0 ends here too.
        t = s.length;
        playing_ = false;
    }
    for (const Track& tr : s.tracks) {
        Node* target = tr.path.empty() ? &node() : node().Find(tr.path);
        // A track whose node is not found is skipped; the others still apply.
        if (target == nullptr) continue;
        const float v = Sample(tr.keys, t);
        switch (tr.property) {
            case Property::Scale:
                target->localScale = {v, v, 1};
                break;
            case Property::ScaleX:
                target->localScale.x = v;
                break;
            case Property::ScaleY:
                target->localScale.y = v;
                break;
            case Property::PosX:
                target->anchoredPosition.x = v;
                break;
            case Property::PosY:
                target->anchoredPosition.y = v;
                break;
            case Property::Alpha:
                // A CanvasGroup takes precedence, and the graphic's own alpha is used only without
                // one.
                if (auto* g = target->GetComponent<CanvasGroup>())
                    g->alpha = v;
                else if (auto* gr = target->GetComponent<Graphic>())
                    gr->color.a = v;
                break;
            case Property::Active:
                // The interpolated number becomes a switch at one half: 0.5 is on, 0.49 is off.
                target->SetActive(v >= 0.5f);
                break;
            case Property::Frame:
                if (auto* img = target->GetComponent<Image>();
                    img != nullptr && !tr.frames.empty()) {
                    // The fraction is dropped and the index clamped: with three frames, 1.9 shows
                    // frame 1 and 3.0 shows frame 2. The list must not be empty, or the upper
                    // bound would be -1.
                    const auto idx = static_cast<std::size_t>(
                        std::clamp(static_cast<int>(v), 0, static_cast<int>(tr.frames.size()) - 1));
                    img->sprite = tr.frames[idx];
                }
                break;
        }
    }
    Dirty();
}

Camera& Camera::main() {
    // Created on the first call; every caller shares this one object.
    static Camera camera;
    return camera;
}

}  // namespace eng
