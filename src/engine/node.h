#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/sequence.h"

namespace eng {

class Engine;
class Node;

// Behaviour attached to a node. The engine calls, in this order:
//  Awake      once, when created (for a scene: after the whole scene is built);
//  OnEnable   whenever it becomes active (node shown in hierarchy and enabled);
//  Start      once, in the first frame it is active, before its first Update;
//  Update     every frame while active;
//  (sequences resume here, after every Update of the frame)
//  LateUpdate every frame while active, after the sequences;
//  OnDisable  whenever it stops being active, and before destruction;
//  OnDestroy  once, at the end of the frame in which it was destroyed.
// App events reach every component, active or not.
class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Starts a timed sequence owned by this component; it runs at once up to
    // its first wait.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsRunning(SequenceHandle handle) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool perFrame_ = true;          // has its own Start, Update or LateUpdate
    bool updates_ = true;           // has its own Update
    bool lateUpdates_ = true;       // has its own LateUpdate
    bool enabledNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool dying_ = false;            // queued for destruction or being destroyed
    bool destroyed_ = false;
};

// One object of the scene tree: a rectangle in its parent, children, components.
//
// Layout: the node's size on each axis is (anchorMax - anchorMin) * parent size
// + sizeDelta; its pivot sits at the anchors' point (interpolated by pivot)
// plus anchoredPosition. Canvas coordinates have y growing downwards. Scale
// multiplies down the tree; there is no rotation.
class Node {
public:
    explicit Node(std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    bool clipChildren = false;  // children are drawn and hit only inside this rect

    // Tree.
    Node* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    Node* child(std::string_view childName) const;
    // Path of child names separated by '/'; a segment that names no child but
    // is a number picks the child at that index ("Seats/3/Cards/0").
    Node* Find(std::string_view path) const;
    Node* CreateChild(std::string childName);
    // Moves this node under another parent (keeping its local layout).
    void SetParent(Node* newParent);
    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    std::string path() const;
    Engine* engine() const;
    bool isDestroyed() const { return destroyed_; }

    // Shown/hidden.
    bool activeSelf() const { return active_; }
    // Kept up to date when a node is shown, hidden or moved.
    bool activeInHierarchy() const { return inHierarchy_; }
    void SetActive(bool value);

    // Layout helpers.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // A fixed-size rect placed at one anchor point of the parent.
    void Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 size);
    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    Vec2 size() const;       // local size, before scale
    Rect WorldRect() const;  // canvas rectangle, after every scale
    Vec2 WorldScale() const;
    Vec3 GetPosition() const;  // world position of the pivot
    void SetPosition(Vec3 world);
    // Changes whenever this node's world rectangle may have changed (its own
    // layout or one above it), so a caller can skip a node that stayed put.
    std::uint64_t worldVersion() const { return World().version; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // A hook T does not override (nor any class between) is named
        // through Component; a component with none of the three is left out of
        // the frame's lists, and one is called only for the hooks it has,
        // since running the others would do nothing.
        using Hook = void (Component::*)();
        c->updates_ = !std::is_same_v<decltype(&T::Update), Hook>;
        c->lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), Hook>;
        c->perFrame_ = !std::is_same_v<decltype(&T::Start), Hook> || c->updates_ || c->lateUpdates_;
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_)
                out.push_back(t);
        }
        for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Frees the node at the end of the frame.
    void Destroy();

private:
    friend class Engine;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void NotifyActive(bool nowActive);
    void MarkDestroyed();
    void MarkDying();
    void RefreshHierarchy();
    void TreeChanged() const;
    // Whether a component of this subtree has a Start, Update or LateUpdate:
    // only those are on the frame's list.
    bool HasFrameHooks() const;

    // The world rectangle as last computed, with what it was computed from.
    // Layout fields are plain members, so instead of being told of changes a
    // cache checks its inputs (and its parent's version) when read: a few
    // compares per level instead of the walks to the root for each size.
    struct WorldCache {
        // Bit patterns of anchorMin, anchorMax, pivot, anchoredPosition,
        // sizeDelta and the scale's x and y, as last computed from.
        std::uint64_t layout[6] = {};
        const Node* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // 0: never computed
        Vec2 size;                  // local size, before scale
        Vec2 pivotPos;              // the pivot in the parent's frame
        Vec2 translate;             // canvas position of this frame's top-left corner
        Vec2 scale;                 // world scale
    };
    const WorldCache& World() const;
    const WorldCache& Recompute(const WorldCache* up) const;

    Node* parent_ = nullptr;
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool inHierarchy_ = true;  // this node and every one above it shown
    mutable WorldCache world_;
    bool dying_ = false;  // set on the whole subtree before any of its callbacks run
    bool destroyed_ = false;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ != nullptr && node_->activeInHierarchy();
}

}  // namespace eng
