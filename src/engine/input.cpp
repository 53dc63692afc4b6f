/*
 * Turns input queued between frames into the current frame's keys, text and wheel, and delivers
 * pointer events to components. A press is hit-tested against the tree, and the nearest target at
 * or above the hit node becomes the pressed one, which then gets the drags and the release even
 * when the pointer leaves it. Input::BeginFrame has to run before Dispatch, which reads the wheel
 * value it publishes. Without an engine the static queries report no input.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace eng {

void Input::BeginFrame() {
    // Swapping and then clearing drops last frame's keys, so a key counts as down for one frame
    // only.
    keys_.swap(queuedKeys_);
    queuedKeys_.clear();
    text_.swap(queuedText_);
    queuedText_.clear();
    wheel_ = queuedWheel_;
    queuedWheel_ = 0;
}

bool Input::KeyDown(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool Input::GetKeyDown(Key key) {
    Engine* e = Engine::instance();
    return e != nullptr && e->input().KeyDown(key);
}

float Input::mouseWheel() {
    Engine* e = Engine::instance();
    return e != nullptr ? e->input().wheelDelta() : 0.f;
}

namespace {

constexpr float kDragThreshold = 12;  // canvas units a touch may move and still be a tap

// One group with the flag off, on the node or on an ancestor at any height, takes the node out of
// hit testing.
bool BlocksRaycasts(const Node& n) {
    for (const Node* p = &n; p != nullptr; p = p->parent()) {
        if (auto* g = p->GetComponent<CanvasGroup>(); g != nullptr && !g->blocksRaycasts)
            return false;
    }
    return true;
}

bool IsRaycastTarget(const Node& n) {
    for (const auto& c : n.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g != nullptr && g->raycastTarget)
            return true;
        if (dynamic_cast<const PointerTarget*>(c.get()) != nullptr) return true;
    }
    return false;
}

// Topmost hit: the last node in drawing order (depth first, children after
// their parent) whose rect holds the point, inside every clipping ancestor.
void Hit(const Node& n, Vec2 p, const Node*& best) {
    if (!n.activeSelf() || n.isDestroyed()) return;
    const Rect r = n.WorldRect();
    if (IsRaycastTarget(n) && r.Contains(p) && BlocksRaycasts(n)) best = &n;
    // Only a clipping node cuts its subtree off here; children of other nodes are tested even
    // where they stick out of the parent's rect.
    if (n.clipChildren && !r.Contains(p)) return;
    for (std::size_t i = 0; i < n.childCount(); ++i) Hit(*n.child(i), p, best);
}

}  // namespace

Node* EventSystem::HitTest(Engine& engine, Vec2 pos) const {
    const Node* best = nullptr;
    Hit(engine.sceneRoot(), pos, best);
    // Searched second with the same result pointer, so a hit under the persistent root wins over
    // one in the scene.
    Hit(engine.persistentRoot(), pos, best);
    return const_cast<Node*>(best);
}

PointerTarget* EventSystem::TargetAt(Engine& engine, Vec2 pos, Component** owner) const {
    *owner = nullptr;
    for (Node* n = HitTest(engine, pos); n != nullptr; n = n->parent()) {
        for (const auto& c : n->components()) {
            if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<PointerTarget*>(c.get())) {
                if (!t->AcceptsPointer()) return nullptr;  // a disabled control swallows the touch
                *owner = c.get();
                return t;
            }
        }
    }
    return nullptr;
}

void EventSystem::SetFocus(Component* field) {
    if (focused_ == field) return;
    Component* old = focused_;
    // Replaced before EndEdit runs, so code called from there already sees the new focus.
    focused_ = field;
    if (auto* f = dynamic_cast<InputField*>(old); f != nullptr && !f->isDestroyed()) f->EndEdit();
}

// Clears the raw pointers to a component about to be freed; a later Move, Up or SetFocus would
// otherwise use freed memory.
void EventSystem::Forget(const Component* c) {
    if (pressed_ == c) pressed_ = nullptr;
    if (focused_ == c) focused_ = nullptr;
}

void EventSystem::Dispatch(Engine& engine) {
    std::vector<PointerEvent> events;
    // Events queued by a handler land in the emptied queue and wait for the next Dispatch.
    events.swap(queued_);
    for (const PointerEvent& e : events) {
        pointer_ = e.pos;
        switch (e.type) {
            case PointerEvent::Type::Down: {
                down_ = true;
                dragging_ = false;
                pressPos_ = e.pos;
                Component* owner = nullptr;
                PointerTarget* t = TargetAt(engine, e.pos, &owner);
                // A press anywhere but on the focused field ends its edit, before the new target
                // hears of the press.
                if (focused_ != nullptr && owner != focused_) SetFocus(nullptr);
                pressed_ = owner;
                if (t != nullptr) t->OnPointerDown(e.pos);
                engine.MarkDirty();
                break;
            }
            case PointerEvent::Type::Move: {
                if (!down_ || pressed_ == nullptr) break;
                auto* t = dynamic_cast<PointerTarget*>(pressed_);
                const float dist = std::hypot(e.pos.x - pressPos_.x, e.pos.y - pressPos_.y);
                // A move of (6, 8) is 10 units and stays a tap; (9, 9) is about 12.7 and becomes a
                // drag. Sliders and targets that take drags themselves keep the pointer.
                if (!dragging_ && dist > kDragThreshold &&
                    dynamic_cast<Slider*>(pressed_) == nullptr && !t->TakesDrags()) {
                    // A tap that became a drag: hand it to the scroll view above, if any.
                    for (Node* n = pressed_->node().parent(); n != nullptr; n = n->parent()) {
                        auto* sr = n->GetComponent<ScrollRect>();
                        if (sr != nullptr && sr->isActiveAndEnabled() && sr->AcceptsPointer()) {
                            t->OnPointerCancel();
                            pressed_ = sr;
                            t = sr;
                            // The scroll view gets the original press point, so its drag is
                            // measured from where the touch began.
                            t->OnPointerDown(pressPos_);
                            break;
                        }
                    }
                }
                // Once set, the search for a scroll view isn't repeated until the next press.
                if (dist > kDragThreshold) dragging_ = true;
                t->OnDrag(e.pos);
                engine.MarkDirty();
                break;
            }
            case PointerEvent::Type::Up: {
                down_ = false;
                if (pressed_ != nullptr) {
                    auto* t = dynamic_cast<PointerTarget*>(pressed_);
                    Component* owner = nullptr;
                    TargetAt(engine, e.pos, &owner);
                    Component* was = pressed_;
                    // Cleared before the callback, so the press is already over when the handler
                    // runs.
                    pressed_ = nullptr;
                    t->OnPointerUp(e.pos, owner == was);
                }
                engine.MarkDirty();
                break;
            }
        }
    }
    // Wheel: the scroll view under the pointer.
    if (engine.input().wheelDelta() != 0) {
        // Uses the position left by the last pointer event, including those handled just above.
        for (Node* n = HitTest(engine, pointer_); n != nullptr; n = n->parent()) {
            if (auto* sr = n->GetComponent<ScrollRect>();
                sr != nullptr && sr->isActiveAndEnabled()) {
                sr->OnWheel(engine.input().wheelDelta());
                engine.MarkDirty();
                break;
            }
        }
    }
}

}  // namespace eng
