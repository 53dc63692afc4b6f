/*
 * Holds the scene tree and works out where its rectangles lie. A node owns its children and
 * components, and a change of visibility or parent follows one order: set the flags down the
 * subtree, mark the engine's frame list if hooks are involved, then run the callbacks, which so
 * see a finished state. Layout fields are plain data, so reads of size and position go through
 * World(), which checks a cache in each node from the root downwards. Destruction marks the whole
 * subtree, then runs OnDisable and OnDestroy, and frees nothing itself.
 */
#include "engine/node.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/engine.h"

namespace eng {

Component::~Component() = default;

// Under a hidden node, or before Awake, only the flag changes here; NotifyActive reads it when the
// node is shown later.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Only components with frame hooks are on the frame's list.
    if (node_ != nullptr && perFrame_) node_->TreeChanged();
    if (!awoken_ || destroyed_ || !node_->activeInHierarchy()) return;
    if (value && !enabledNotified_) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable finds it true and
        // delivers the matching OnDisable; set afterwards, that OnDisable would be lost.
        enabledNotified_ = true;
        OnEnable();
    } else if (!value && enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence seq) {
    Engine* e = node_ != nullptr ? node_->engine() : nullptr;
    // With asserts compiled out, the check below turns the same mistake into an empty handle.
    assert(e != nullptr && "sequences need a component inside an engine's tree");
    if (e == nullptr || destroyed_) return {};
    return e->sequences().Start(this, std::move(seq));
}

void Component::StopSequence(SequenceHandle handle) {
    if (Engine* e = node_->engine()) e->sequences().Stop(handle);
}

void Component::StopAllSequences() {
    if (Engine* e = node_->engine()) e->sequences().StopAll(this);
}

bool Component::IsRunning(SequenceHandle handle) const {
    Engine* e = node_->engine();
    return e != nullptr && handle && e->sequences().IsRunning(handle);
}

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
    // Children first, then our own components: the reverse of building.
    children_.clear();
    // Members are destroyed in reverse order of declaration, which would free components_ before
    // children_; the two explicit clears turn that round.
    components_.clear();
}

// Takes the first match in sibling order. Destroyed nodes stay in children_ until they are freed,
// so they are skipped and a new node of the same name can be found in the same frame.
Node* Node::child(std::string_view childName) const {
    for (const auto& c : children_) {
        if (c->name == childName && !c->destroyed_) return c.get();
    }
    return nullptr;
}

// An empty path gives this node itself, and empty segments are skipped, so "/A//B" finds the same
// node as "A/B".
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const Node* next = at->child(seg);
        if (next == nullptr) {
            // A name goes before an index: "3" picks a child called "3" if there is one, else the
            // fourth child. The whole segment must be digits, so "3a" and "-1" find nothing.
            // Unlike names, indices also count destroyed children still in the list.
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(seg.data(), seg.data() + seg.size(), index);
            if (ec == std::errc() && end == seg.data() + seg.size()) next = at->child(index);
        }
        at = next;
    }
    return const_cast<Node*>(at);
}

Node* Node::CreateChild(std::string childName) {
    auto n = std::make_unique<Node>(std::move(childName));
    n->parent_ = this;
    // A new node is active by default, so its visibility is simply its parent's.
    n->inHierarchy_ = inHierarchy_;
    Node* raw = n.get();
    children_.push_back(std::move(n));
    if (Engine* e = engine()) e->MarkDirty();
    return raw;
}

void Node::SetParent(Node* newParent) {
    // A dying node stays in the tree that is being torn down.
    if (newParent == parent_ || newParent == nullptr || parent_ == nullptr || dying_ ||
        newParent->dying_)
        return;
    // Read before the move, since RefreshHierarchy overwrites it.
    const bool was = activeInHierarchy();
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == this; });
    // Take ownership out of the slot first: erasing it while it still held the pointer would
    // delete this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    // The flags must be right before the callbacks below, which may ask activeInHierarchy()
    // anywhere in the moved subtree.
    RefreshHierarchy();
    if (HasFrameHooks()) TreeChanged();
    const bool now = activeInHierarchy();
    if (was != now) NotifyActive(now);
}

std::size_t Node::siblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& s = parent_->children_;
    return static_cast<std::size_t>(
        std::find_if(s.begin(), s.end(), [&](const auto& p) { return p.get() == this; }) -
        s.begin());
}

// The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C D,
// then gives B C A D. Indices past the end mean last; the list holds at least this node, so size()
// - 1 cannot wrap.
void Node::SetSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) return;
    auto& s = parent_->children_;
    const std::size_t from = siblingIndex();
    index = std::min(index, s.size() - 1);
    auto self = std::move(s[from]);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (index != from && HasFrameHooks()) TreeChanged();
}

void Node::SetAsLastSibling() {
    if (parent_ != nullptr) SetSiblingIndex(parent_->children_.size() - 1);
}

// The root's own name is left out, so the root's Find takes the result back to this node as long
// as no sibling on the way shares a name.
std::string Node::path() const {
    if (parent_ == nullptr) return "";
    const std::string up = parent_->path();
    return up.empty() ? name : up + "/" + name;
}

// Only the topmost node's engine_ is read, so moving a subtree needs no update of it; a detached
// tree gives null.
Engine* Node::engine() const {
    const Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return n->engine_;
}

void Node::RefreshHierarchy() {
    const bool now = active_ && (parent_ == nullptr || parent_->inHierarchy_);
    if (now == inHierarchy_) return;  // the subtree below agrees already
    // Set before going down, because each child reads its parent's flag.
    inHierarchy_ = now;
    for (const auto& ch : children_) ch->RefreshHierarchy();
}

// Hidden nodes and disabled components count too, so the answer may be true for a subtree with
// nothing running.
bool Node::HasFrameHooks() const {
    for (const auto& c : components_) {
        if (c->perFrame_ && !c->destroyed_) return true;
    }
    for (const auto& ch : children_) {
        if (ch->HasFrameHooks()) return true;
    }
    return false;
}

void Node::TreeChanged() const {
    if (Engine* e = engine()) e->listDirty_ = true;
}

void Node::SetActive(bool value) {
    if (active_ == value) return;
    // Under a hidden parent the value before and after is the same, so only active_ changes and no
    // callback runs.
    const bool was = activeInHierarchy();
    active_ = value;
    RefreshHierarchy();
    const bool now = activeInHierarchy();
    if (Engine* e = engine()) {
        e->MarkDirty();
        // Showing or hiding a subtree without frame hooks (a label, a pill, a
        // card picture) leaves the frame's list as it is.
        if (was != now && HasFrameHooks()) e->listDirty_ = true;
    }
    if (was != now) NotifyActive(now);
}

void Node::NotifyActive(bool nowActive) {
    // Parent before children; a callback may add components or change the tree,
    // so walk by index and re-check each step.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_ || c->destroyed_) continue;
        // Visibility is read again for each component, because an earlier OnEnable may have hidden
        // this node. enabledNotified_ keeps a nested call from delivering the same hook twice.
        if (nowActive && c->enabled_ && !c->enabledNotified_ && activeInHierarchy()) {
            c->enabledNotified_ = true;
            c->OnEnable();
        } else if (!nowActive && c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node* ch = children_[i].get();
        // A child switched off itself was hidden before and stays hidden, so its subtree has
        // nothing to hear.
        if (ch->active_ && !ch->destroyed_) ch->NotifyActive(nowActive);
    }
}

void Node::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 sz) {
    // With both anchors on one point the parent's size drops out, and sizeDelta is the size
    // itself.
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = sz;
}

// With left 10 and right 30 in a parent 200 wide, sizeDelta.x is -40, so the width is 160. The
// pivot lies at 100 - 10 = 90 and the edges at 10 and 170, which leaves 30 on the right.
void Node::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
}

namespace {

// Versions of world caches: each computation gets a new one, so a child can
// tell its parent's rectangle changed without being told.
std::uint64_t gWorldVersions = 0;

// A pair of floats as one word: a layout compares as six integer words read
// straight from the node's fields, bit for bit, with no copy of them built
// first (building one on the stack and reading it back in wider loads stalled
// every level of every read).
std::uint64_t Bits(Vec2 v) {
    static_assert(sizeof(Vec2) == sizeof(std::uint64_t));
    std::uint64_t word = 0;
    std::memcpy(&word, &v, sizeof word);  // what std::bit_cast does, on every library
    return word;
}

}  // namespace

const Node::WorldCache& Node::World() const {
    const WorldCache* up = parent_ != nullptr ? &parent_->World() : nullptr;
    const WorldCache& w = world_;
    // XOR gives zero only for equal words and OR collects the differences, so one test covers all
    // twelve floats. Comparing bits also lets a NaN match itself, where a float compare would
    // recompute on each read.
    const std::uint64_t changed =
        (w.layout[0] ^ Bits(anchorMin)) | (w.layout[1] ^ Bits(anchorMax)) |
        (w.layout[2] ^ Bits(pivot)) | (w.layout[3] ^ Bits(anchoredPosition)) |
        (w.layout[4] ^ Bits(sizeDelta)) | (w.layout[5] ^ Bits({localScale.x, localScale.y}));
    // A root with all-zero layout fields would match a fresh cache, hence the test for version 0.
    if (changed == 0 && w.version != 0 && w.parent == parent_ &&
        w.parentVersion == (up != nullptr ? up->version : 0)) {
        return w;
    }
    return Recompute(up);
}

const Node::WorldCache& Node::Recompute(const WorldCache* up) const {
    WorldCache& w = world_;
    w.layout[0] = Bits(anchorMin);
    w.layout[1] = Bits(anchorMax);
    w.layout[2] = Bits(pivot);
    w.layout[3] = Bits(anchoredPosition);
    w.layout[4] = Bits(sizeDelta);
    w.layout[5] = Bits({localScale.x, localScale.y});
    w.parent = parent_;
    w.parentVersion = up != nullptr ? up->version : 0;
    // The counter is shared by all nodes, so a stored parentVersion matches just one computation
    // of one parent. Children recompute on their next read.
    w.version = ++gWorldVersions;
    // Maps a point of this node's frame (origin: its top-left corner, before
    // its own scale) to canvas coordinates; the parent's frame has its origin
    // at the parent's top-left corner.
    if (up == nullptr) {
        // A root has no parent to measure against: its anchors are ignored.
        w.size = sizeDelta;
        w.pivotPos = anchoredPosition;
        w.scale = {localScale.x, localScale.y};
        w.translate = {w.pivotPos.x - pivot.x * w.size.x * w.scale.x,
                       w.pivotPos.y - pivot.y * w.size.y * w.scale.y};
        return w;
    }
    const Vec2 ps = up->size;
    // Example on one axis: anchors 0.25 and 0.75, pivot 0.5, sizeDelta 20, anchoredPosition 10,
    // parent size 400. The size is 0.5 * 400 + 20 = 220, and the pivot lies at 0.5 * 400 + 10 =
    // 210 in the parent's frame.
    w.size = {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x,
              (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
    const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    w.pivotPos = {ax * ps.x + anchoredPosition.x, ay * ps.y + anchoredPosition.y};
    // The parent's scale enters only here. If its corner is at 100 with scale 2, the pivot above
    // lands at 100 + 2 * 210 = 520.
    const Vec2 worldPivot{up->translate.x + up->scale.x * w.pivotPos.x,
                          up->translate.y + up->scale.y * w.pivotPos.y};
    w.scale = {up->scale.x * localScale.x, up->scale.y * localScale.y};
    // Stepping back from the pivot by its share of the scaled size keeps the pivot fixed when the
    // scale changes: 520 - 0.5 * 220 * 2 = 300.
    w.translate = {worldPivot.x - pivot.x * w.size.x * w.scale.x,
                   worldPivot.y - pivot.y * w.size.y * w.scale.y};
    return w;
}

Vec2 Node::size() const {
    return World().size;
}

Rect Node::WorldRect() const {
    const WorldCache& w = World();
    Rect r{w.translate.x, w.translate.y, w.size.x * w.scale.x, w.size.y * w.scale.y};
    // A negative scale or size mirrors the rectangle; x 300 with width -100 becomes x 200 with
    // width 100, as Rect::Contains needs.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

Vec2 Node::WorldScale() const {
    return World().scale;
}

Vec3 Node::GetPosition() const {
    const WorldCache& w = World();
    return {w.translate.x + pivot.x * w.size.x * w.scale.x,
            w.translate.y + pivot.y * w.size.y * w.scale.y, 0};
}

void Node::SetPosition(Vec3 world) {
    if (parent_ == nullptr) {
        anchoredPosition = {world.x, world.y};
        return;
    }
    const WorldCache& up = parent_->World();
    const Vec2 pt = up.translate, ps = up.scale;
    // Undoes the parent's mapping. At scale 0 there is no way back, so 0 stands in for the
    // division.
    const Vec2 local{ps.x != 0 ? (world.x - pt.x) / ps.x : 0,
                     ps.y != 0 ? (world.y - pt.y) / ps.y : 0};
    const Vec2 pivotPos = World().pivotPos;
    // pivotPos moves one for one with anchoredPosition, so adding the difference is enough and the
    // anchors need not be solved for.
    anchoredPosition = anchoredPosition + (local - pivotPos);
}

void Node::Attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    // Taken before the move empties c. It refers to the component, not the vector slot, so it
    // stays valid if Awake adds more components.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (Engine* e = engine()) {
        e->OnComponentAdded(ref);
    } else {
        ref.awoken_ = true;
        ref.Awake();
    }
}

void Node::Destroy() {
    if (Engine* e = engine()) {
        e->Destroy(*this);
    }
}

void Node::MarkDying() {
    dying_ = true;
    for (const auto& c : components_) c->dying_ = true;
    for (const auto& ch : children_) ch->MarkDying();
}

// Runs in three passes: OnDisable here, then the children completely, then OnDestroy here. A
// parent thus hears OnDisable before its children but OnDestroy after them.
void Node::MarkDestroyed() {
    if (destroyed_) return;
    // The whole subtree counts as dying before the first OnDisable, so a
    // callback that destroys a node or component inside it asks for nothing.
    if (!dying_) MarkDying();
    Engine* e = engine();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MarkDestroyed();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        c->dying_ = true;
        // Set before the sequences are stopped, so StartSequence refuses new ones from OnDestroy.
        c->destroyed_ = true;
        if (e != nullptr) {
            e->sequences().StopAll(c);
            e->events().Forget(c);
        }
        if (c->awoken_) c->OnDestroy();
    }
    // Set last: during the callbacks above, child() still finds this node by name.
    destroyed_ = true;
}

}  // namespace eng
