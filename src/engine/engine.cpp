#include "engine/engine.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "os/log.h"
#include "os/store.h"

namespace eng {

Engine::Engine() {
    assert(instance_ == nullptr && "one engine at a time");
    instance_ = this;
    Time::Reset();
    sceneRoot_ = std::make_unique<Node>("Scene");
    persistentRoot_ = std::make_unique<Node>("Persistent");
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        root->engine_ = this;
        root->pivot = {0, 0};
        root->anchorMin = root->anchorMax = {0, 0};
        root->sizeDelta = canvas_;
    }
}

Engine::~Engine() {
    // Everything dies as at a scene end, survivors included.
    sceneRoot_->MarkDestroyed();
    persistentRoot_->MarkDestroyed();
    sequences_.StopEverything();
    sceneRoot_.reset();
    persistentRoot_.reset();
    audio_.reset();
    resources_.reset();
    store_.reset();
    Resources::ClearCache();
    instance_ = nullptr;
}

void Engine::SetStore(std::unique_ptr<SettingsStore> store) {
    store_ = std::move(store);
}
void Engine::SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    audio_ = std::move(device);
}
void Engine::SetResourceBackend(std::unique_ptr<ResourceBackend> backend) {
    Resources::ClearCache();
    resources_ = std::move(backend);
}

void Engine::SetCanvasSize(Vec2 size) {
    canvas_ = size;
    sceneRoot_->sizeDelta = size;
    persistentRoot_->sizeDelta = size;
    dirty_ = true;
}

Node* Engine::Find(std::string_view path) const {
    if (Node* n = sceneRoot_->Find(path)) return n;
    return persistentRoot_->Find(path);
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        LogWarning("Scene not found: " + name);
        return;
    }
    pendingScene_ = name;
    hasPendingScene_ = true;
    if (!stepped_) SwitchScene();
}

void Engine::DontDestroyOnLoad(Node& node) {
    Node* top = &node;
    while (top->parent_ != nullptr && top->parent_ != sceneRoot_.get() &&
           top->parent_ != persistentRoot_.get()) {
        top = top->parent_;
    }
    if (top->parent_ == sceneRoot_.get()) top->SetParent(persistentRoot_.get());
}

void Engine::OnComponentAdded(Component& c) {
    dirty_ = true;
    listDirty_ = true;
    if (building_) {
        pendingAwake_.push_back(&c);
        return;
    }
    Awaken(c);
    if (c.isActiveAndEnabled() && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        c.OnEnable();
    }
}

void Engine::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    c.Awake();
}

void Engine::CollectActive(Node& n, FrameLists& out) {
    if (!n.active_ || n.destroyed_) return;
    for (const auto& c : n.components_) {
        if (!c->perFrame_ || !c->awoken_ || !c->enabled_ || c->destroyed_) continue;
        Component* raw = c.get();
        out.all.push_back(raw);
        if (raw->updates_) out.updates.push_back(raw);
        if (raw->lateUpdates_) out.lateUpdates.push_back(raw);
        if (!raw->started_) ++out.unstarted;
    }
    for (const auto& ch : n.children_) CollectActive(*ch, out);
}

void Engine::CollectFrameLists(FrameLists& lists) {
    lists.all.clear();
    lists.updates.clear();
    lists.lateUpdates.clear();
    lists.unstarted = 0;
    CollectActive(*sceneRoot_, lists);
    CollectActive(*persistentRoot_, lists);
}

void Engine::ForEachComponent(Node& n, const std::function<void(Component&)>& f) {
    for (std::size_t i = 0; i < n.components_.size(); ++i) {
        if (!n.components_[i]->destroyed_) f(*n.components_[i]);
    }
    for (std::size_t i = 0; i < n.children_.size(); ++i) ForEachComponent(*n.children_[i], f);
}

void Engine::Step(float realDelta) {
    stepped_ = true;
    if (!running_) return;
    Time::BeginFrame(realDelta);
    ++frames_;
    input_.BeginFrame();
    events_.Dispatch(*this);

    // A frame stepped from inside a frame (a test's callback) collects its own
    // lists, leaving the outer frame's alone.
    FrameLists nestedLists;
    const bool nested = inFrame_;
    FrameLists& lists = nested ? nestedLists : frameLists_;
    if (nested || listDirty_) {
        if (!nested) listDirty_ = false;
        CollectFrameLists(lists);
    }
    inFrame_ = true;
    if (lists.unstarted > 0) {
        // A component that is inactive here (switched off by an earlier
        // Start) stays counted and is looked at again next frame.
        std::size_t unstarted = 0;
        for (Component* c : lists.all) {
            if (c->started_) continue;
            if (c->isActiveAndEnabled()) {
                c->started_ = true;
                c->Start();
            } else {
                ++unstarted;
            }
        }
        lists.unstarted = unstarted;
    }
    for (Component* c : lists.updates) {
        if (c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    sequences_.Tick();
    for (Component* c : lists.lateUpdates) {
        if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    inFrame_ = nested;

    ProcessDestroys();
    if (hasPendingScene_) SwitchScene();
    if (quitRequested_) {
        ForEachComponent(*sceneRoot_, [](Component& c) { c.OnApplicationQuit(); });
        ForEachComponent(*persistentRoot_, [](Component& c) { c.OnApplicationQuit(); });
        running_ = false;
    }
    // The settings changes of the frame (or of several, up to a save point)
    // are written together; quitting writes and syncs them all.
    if (store_) {
        if (quitRequested_)
            store_->Flush(true);
        else
            store_->EndFrame();
    }
}

bool Engine::TakeDirty() {
    const bool d = dirty_;
    dirty_ = false;
    return d;
}

void Engine::SendPause(bool paused) {
    ForEachComponent(*sceneRoot_, [&](Component& c) { c.OnApplicationPause(paused); });
    ForEachComponent(*persistentRoot_, [&](Component& c) { c.OnApplicationPause(paused); });
    // A paused app may be killed without another frame.
    if (paused && store_) store_->Flush(true);
}

void Engine::SendFocus(bool focused) {
    ForEachComponent(*sceneRoot_, [&](Component& c) { c.OnApplicationFocus(focused); });
    ForEachComponent(*persistentRoot_, [&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::Destroy(Node& node) {
    // A node whose destruction has begun (its own or an ancestor's) goes
    // with it; queueing it again would leave a pointer to freed memory.
    if (node.dying_ || &node == sceneRoot_.get() || &node == persistentRoot_.get()) return;
    destroyNodes_.push_back(&node);
}

void Engine::Destroy(Component& component) {
    if (component.dying_ || component.node_->dying_) return;
    component.dying_ = true;
    destroyComponents_.push_back(&component);
}

void Engine::ForgetDying() {
    std::erase_if(destroyNodes_, [](const Node* n) { return n->dying_; });
    std::erase_if(destroyComponents_, [](const Component* c) { return c->node_->dying_; });
}

void Engine::FreeNodeTree(Node& n) {
    Node* parent = n.parent_;
    auto& s = parent->children_;
    auto it = std::find_if(s.begin(), s.end(), [&](const auto& p) { return p.get() == &n; });
    if (it != s.end()) s.erase(it);
}

void Engine::ProcessDestroys() {
    // Callbacks may destroy more; loop until nothing is queued. Every node of a
    // round is told first, then only the topmost ones are freed, so no queued
    // pointer is read after its memory is gone.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        dirty_ = true;
        listDirty_ = true;
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->OnDisable();
            }
            c->destroyed_ = true;
            sequences_.StopAll(c);
            events_.Forget(c);
            if (c->awoken_) c->OnDestroy();
        }
        for (Component* c : comps) {
            Node* n = c->node_;
            if (n->destroyed_) continue;  // freed with its node below or already
            auto& v = n->components_;
            auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }

        std::vector<Node*> nodes;
        nodes.swap(destroyNodes_);
        std::vector<Node*> fresh;
        for (Node* n : nodes) {
            if (!n->destroyed_) fresh.push_back(n);
        }
        // Every doomed subtree is marked before the first callback of any.
        for (Node* n : fresh) n->MarkDying();
        for (Node* n : fresh) n->MarkDestroyed();
        // Components queued earlier in this round on nodes now dying are
        // freed with them below.
        ForgetDying();
        std::vector<Node*> tops;
        for (Node* n : fresh) {
            bool top = true;
            for (Node* p = n->parent_; p != nullptr; p = p->parent_) {
                if (p->destroyed_) top = false;
            }
            if (top && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(n);
        }
        for (Node* n : tops) FreeNodeTree(*n);
    }
}

void Engine::SwitchScene() {
    hasPendingScene_ = false;
    const std::string name = pendingScene_;
    // The root's own components end like every other: disabled, their
    // sequences stopped, destroyed. The root itself stays for the next scene.
    Node& root = *sceneRoot_;
    root.MarkDestroyed();
    ForgetDying();
    root.children_.clear();
    root.components_.clear();
    root.dying_ = false;
    root.destroyed_ = false;
    ProcessDestroys();
    ++sceneGeneration_;
    currentScene_ = name;
    dirty_ = true;
    listDirty_ = true;

    building_ = true;
    scenes_.at(name)(*sceneRoot_);
    building_ = false;
    std::vector<Component*> pending;
    pending.swap(pendingAwake_);
    for (Component* c : pending) Awaken(*c);
    for (Component* c : pending) {
        if (c->isActiveAndEnabled() && !c->enabledNotified_) {
            c->enabledNotified_ = true;
            c->OnEnable();
        }
    }
    // Nodes destroyed while the scene was being woken.
    ProcessDestroys();
}

void Application::Quit() {
    if (Engine* e = Engine::instance()) e->RequestQuit();
}

bool Application::isQuitting() {
    Engine* e = Engine::instance();
    return e != nullptr && e->quitRequested();
}

}  // namespace eng
