/*
 * Runs small node trees in a headless engine and checks the order of component hooks, when tree
 * changes take effect and how world rectangles follow layout values. Test components append
 * entries such as "a.Update" to the shared gCalls, which a test clears, fills by running frames
 * and compares with a list. A frame runs pending Starts, then Updates, sequences and LateUpdates,
 * and ends with destructions and scene switches. Setup logs too, so tests clear or cut those
 * entries before comparing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "os/headless/headless.h"

namespace eng {
namespace {

// Outlives the fixture's app, so hooks that run while the app is torn down can still log; the next
// SetUp drops those entries.
std::vector<std::string> gCalls;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { gCalls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tag_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(tag_ + ".Start"); }
    // Logs first, then destroys the victim once. The pointer is dropped because the node is freed
    // at the end of the frame and a later Update would use it again.
    void Update() override {
        gCalls.push_back(tag_ + ".Update");
        if (victim != nullptr) {
            victim->Destroy();
            victim = nullptr;
        }
    }
    void LateUpdate() override { gCalls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag_ + ".OnDestroy"); }
    // One hook serves both directions: true logs ".Pause", false ".Resume".
    void OnApplicationPause(bool p) override {
        gCalls.push_back(tag_ + (p ? ".Pause" : ".Resume"));
    }
    // Not owned. A test sets it before the frame in which the node should be destroyed.
    Node* victim = nullptr;

private:
    std::string tag_;
};

class Sequencer : public Component {
public:
    // Never returns by itself: it logs once per resume and then waits, so a frame adds one "seq"
    // until the engine drops the sequence.
    Sequence Tick() {
        for (;;) {
            gCalls.push_back("seq");
            co_await NextFrame();
        }
    }
    void Start() override { StartSequence(Tick()); }
};

struct LifecycleTest : ::testing::Test {
    void SetUp() override { gCalls.clear(); }
    // A new engine for each test, so registered scenes and nodes do not carry over.
    HeadlessApp app;
};

TEST_F(LifecycleTest, SceneBuildWakesEverythingThenEnablesThenStartsBeforeTheFirstUpdate) {
    app.engine().RegisterScene("S", [](Node& root) {
        Node* a = root.CreateChild("A");
        a->AddComponent<Probe>("a");
        Node* hidden = a->CreateChild("Hidden");
        // Hidden before its Probe is added, so that component wakes but is not enabled.
        hidden->SetActive(false);
        hidden->AddComponent<Probe>("h");
        a->CreateChild("B")->AddComponent<Probe>("b");
    });
    app.engine().LoadScene("S");
    // This first scene is built inside LoadScene, before a frame has run. Awake goes through the
    // whole tree, hidden nodes included, before the first OnEnable.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "h.Awake", "b.Awake", "a.OnEnable",
                                                "b.OnEnable"}));
    gCalls.clear();
    app.Frames(1);
    // The hidden probe is absent here too: without being shown it gets neither Start nor updates.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, SequencesResumeBetweenUpdateAndLateUpdate) {
    Node* n = app.engine().sceneRoot().CreateChild("N");
    n->AddComponent<Probe>("p");
    n->AddComponent<Sequencer>();
    app.Frames(1);  // Start runs the sequence up to its first wait
    // Drops the first frame, where "seq" came from Start and not from a resume.
    gCalls.clear();
    app.Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Update", "seq", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, HidingAndShowingNotifiesTheWholeSubtreeParentFirst) {
    Node* top = app.engine().sceneRoot().CreateChild("Top");
    top->AddComponent<Probe>("top");
    Node* mid = top->CreateChild("Mid");
    mid->AddComponent<Probe>("mid");
    Node* off = mid->CreateChild("Off");
    // Switched off by its own flag, so hiding and showing Top must pass it by.
    off->SetActive(false);
    off->AddComponent<Probe>("off");
    mid->CreateChild("Leaf")->AddComponent<Probe>("leaf");
    gCalls.clear();

    top->SetActive(false);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"top.OnDisable", "mid.OnDisable", "leaf.OnDisable"}));
    gCalls.clear();
    mid->SetActive(false);  // already hidden through its parent: nothing changes
    EXPECT_TRUE(gCalls.empty());
    // Sets Mid's own flag back while Top still hides it, again without a notice. Mid's single
    // OnEnable comes with Top's on the next line.
    mid->SetActive(true);
    top->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"top.OnEnable", "mid.OnEnable", "leaf.OnEnable"}));
    // Showing an ancestor does not override a node's own flag.
    EXPECT_FALSE(off->activeInHierarchy());
}

// The frame's list of components is kept between frames: every change of the
// tree shows in the next frame's updates, in tree order.
TEST_F(LifecycleTest, EveryTreeChangeShowsInTheNextFramesUpdates) {
    Node& root = app.engine().sceneRoot();
    Node* a = root.CreateChild("A");
    a->AddComponent<Probe>("a");
    Node* b = root.CreateChild("B");
    Probe* pb = b->AddComponent<Probe>("b");
    Node* hidden = root.CreateChild("Hidden");
    hidden->SetActive(false);
    // Uses up the Starts and builds the component list that the changes below must refresh.
    app.Frames(1);
    // Runs one frame and returns the tags in Update order. The dot in ".Update" keeps
    // "a.LateUpdate" out, and cutting those 7 characters turns "late.Update" into "late".
    const auto updates = [&] {
        gCalls.clear();
        app.Frames(1);
        std::vector<std::string> out;
        for (const std::string& c : gCalls) {
            if (c.ends_with(".Update")) out.push_back(c.substr(0, c.size() - 7));
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(updates(), (V{"a", "b"}));
    b->SetAsLastSibling();
    a->SetAsLastSibling();
    // The root's children went from A, B, Hidden to Hidden, B, A.
    EXPECT_EQ(updates(), (V{"b", "a"}));
    // Switches off the component alone; its node stays active.
    pb->SetEnabled(false);
    EXPECT_EQ(updates(), (V{"a"}));
    pb->SetEnabled(true);
    a->SetParent(hidden);  // moved under a hidden node
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(updates(), (V{"b"}));
    hidden->SetActive(true);  // first of the root's children
    EXPECT_TRUE(a->activeInHierarchy());
    // Hidden comes before B among the root's children, so A, now below it, updates first.
    EXPECT_EQ(updates(), (V{"a", "b"}));
    Node* late = hidden->CreateChild("Late");
    late->AddComponent<Probe>("late");
    // Late is Hidden's second child, hence after A and still before B.
    EXPECT_EQ(updates(), (V{"a", "late", "b"}));
    root.SetActive(false);  // hidden above: nothing below runs
    EXPECT_FALSE(late->activeInHierarchy());
    EXPECT_EQ(updates(), (V{}));
    root.SetActive(true);
    late->Destroy();                            // freed at the end of the frame
    b->GetComponent<Probe>()->victim = hidden;  // destroyed while the frame runs
    // Hidden holds A and Late. Both still update in the frame that destroys them, and are gone
    // from the next one.
    EXPECT_EQ(updates(), (V{"a", "late", "b"}));
    EXPECT_EQ(updates(), (V{"b"}));
}

// World rectangles are kept until a layout value of the node or of one above
// it changes, however it is changed (the fields are plain members).
TEST_F(LifecycleTest, WorldRectanglesFollowEveryChangeAboveThem) {
    Node& root = app.engine().sceneRoot();
    Node* panel = root.CreateChild("Panel");
    panel->Stretch(100, 50, 100, 50);
    Node* box = panel->CreateChild("Box");
    box->Place({0, 0}, {0, 0}, {10, 20}, {30, 40});
    Node* other = root.CreateChild("Other");
    other->Place({0, 0}, {0, 0}, {500, 300}, {200, 100});
    const auto rect = [](const Node* n) {
        const Rect r = n->WorldRect();
        return std::vector<float>{r.x, r.y, r.w, r.h};
    };
    using V = std::vector<float>;
    // The panel's corner (100, 50) plus the box's offset (10, 20).
    EXPECT_EQ(rect(box), (V{110, 70, 30, 40}));
    // Compared for equality alone: the version must hold still while nothing changes and differ
    // after a change, by whatever step.
    const std::uint64_t settled = box->worldVersion();
    EXPECT_EQ(box->worldVersion(), settled) << "nothing changed";
    // Written straight to the member with no setter call, so the next read has to notice the
    // change by itself.
    panel->anchoredPosition.x += 5;
    EXPECT_NE(box->worldVersion(), settled);
    EXPECT_EQ(rect(box), (V{115, 70, 30, 40}));
    panel->localScale = {2, 2, 1};
    // The panel is 1080 wide from x = 105, so its centre is 645. At twice the size its left edge
    // lies at 645 - 1080 = -435, and the box's offset of 10 counts as 20: -415.
    EXPECT_EQ(box->GetPosition().x, 645 - 2 * 540 + 2 * 10);  // scaled about the panel's centre
    panel->localScale = {1, 1, 1};
    app.engine().SetCanvasSize({1600, 720});  // the root's size
    // The margins stay and the size follows: 1600 - 2 * 100 = 1400 and 720 - 2 * 50 = 620. x keeps
    // the 5 added above.
    EXPECT_EQ(rect(panel), (V{105, 50, 1400, 620}));
    box->SetParent(other);
    // SetParent keeps the layout values, not the place on screen: 500 + 10 and 300 + 20 under the
    // new parent.
    EXPECT_EQ(rect(box), (V{510, 320, 30, 40}));
    box->SetPosition({600, 350, 0});
    // SetPosition takes a world point and works back to the anchored value: 600 - 500 = 100.
    EXPECT_EQ(box->anchoredPosition.x, 100);
    EXPECT_EQ(rect(box), (V{600, 350, 30, 40}));
}

// Every layout value, of the node or of one above it, reaches the cached
// rectangle: after each change it equals that of a fresh copy of the chain.
TEST_F(LifecycleTest, WorldRectanglesFollowEachLayoutValueAtEachLevel) {
    Node& root = app.engine().sceneRoot();
    // Builds a chain of three and returns it from the top down, so that an index is a level. The
    // leaf's anchors differ in min and max, which makes its size depend on its parent's.
    const auto build = [&](const std::string& name) {
        Node* top = root.CreateChild(name);
        top->Stretch(100, 50, 100, 50);
        Node* mid = top->CreateChild("Mid");
        mid->Place({0.25f, 0.5f}, {0, 1}, {10, 20}, {300, 200});
        Node* leaf = mid->CreateChild("Leaf");
        leaf->SetAnchors({0.1f, 0.2f}, {0.6f, 0.9f});
        leaf->sizeDelta = {4, -6};
        return std::vector<Node*>{top, mid, leaf};
    };
    struct Change {
        const char* what;
        // A plain function pointer, enough for lambdas that capture nothing, so one change can be
        // applied to both chains.
        void (*apply)(Node&);
    };
    const Change changes[] = {
        {"anchorMin.x", [](Node& n) { n.anchorMin.x += 0.05f; }},
        {"anchorMin.y", [](Node& n) { n.anchorMin.y += 0.05f; }},
        {"anchorMax.x", [](Node& n) { n.anchorMax.x -= 0.05f; }},
        {"anchorMax.y", [](Node& n) { n.anchorMax.y -= 0.05f; }},
        {"pivot.x", [](Node& n) { n.pivot.x = 0.75f; }},
        {"pivot.y", [](Node& n) { n.pivot.y = 0.25f; }},
        {"anchoredPosition.x", [](Node& n) { n.anchoredPosition.x += 7; }},
        {"anchoredPosition.y", [](Node& n) { n.anchoredPosition.y -= 9; }},
        {"sizeDelta.x", [](Node& n) { n.sizeDelta.x += 11; }},
        {"sizeDelta.y", [](Node& n) { n.sizeDelta.y -= 13; }},
        {"localScale.x", [](Node& n) { n.localScale.x = 1.5f; }},
        {"localScale.y", [](Node& n) { n.localScale.y = 0.5f; }},
    };
    const auto rect = [](const Node* n) {
        const Rect r = n->WorldRect();
        return std::vector<float>{r.x, r.y, r.w, r.h};
    };
    // Twelve changes at three levels make 36 cases. The leaf is the node checked throughout:
    // levels 0 and 1 test a change above it, level 2 one of its own.
    for (std::size_t level = 0; level < 3; ++level) {
        for (const Change& change : changes) {
            const std::vector<Node*> cached = build("Cached");
            const std::uint64_t before = cached[2]->worldVersion();
            change.apply(*cached[level]);
            EXPECT_NE(cached[2]->worldVersion(), before) << change.what << " at " << level;
            // Changed before its rectangle is first read, so it cannot hold a stale one and gives
            // the value to expect.
            const std::vector<Node*> fresh = build("Fresh");
            change.apply(*fresh[level]);
            EXPECT_EQ(rect(cached[2]), rect(fresh[2])) << change.what << " at " << level;
            EXPECT_EQ(cached[2]->GetPosition(), fresh[2]->GetPosition()) << change.what;
            cached[0]->Destroy();
            fresh[0]->Destroy();
            // Destroy waits for the end of a frame; without this one the chains of all cases would
            // pile up under the root.
            app.Frames(1);
        }
    }
}

// Has only the one hook its name says.
class OnlyStart : public Component {
public:
    // Hides a node whose own Start is still to come in the same frame.
    void Start() override {
        gCalls.push_back("s.Start");
        if (hide != nullptr) hide->SetActive(false);
    }
    Node* hide = nullptr;
};
class OnlyUpdate : public Component {
public:
    void Update() override { gCalls.push_back("u.Update"); }
};
class OnlyLateUpdate : public Component {
public:
    void LateUpdate() override { gCalls.push_back("l.LateUpdate"); }
};

// Each component runs the hooks it has, in tree order; one hidden by an
// earlier Start before its own starts when it is shown again, before its
// first Update.
TEST_F(LifecycleTest, EachComponentRunsItsOwnHooksAndStartsBeforeItsFirstUpdate) {
    Node& root = app.engine().sceneRoot();
    auto* starter = root.CreateChild("S")->AddComponent<OnlyStart>();
    root.CreateChild("L")->AddComponent<OnlyLateUpdate>();
    Node* later = root.CreateChild("P");
    later->AddComponent<Probe>("p");
    root.CreateChild("U")->AddComponent<OnlyUpdate>();
    // Set before the first frame, since Start reads it and runs once.
    starter->hide = later;
    gCalls.clear();
    app.Frames(1);
    using V = std::vector<std::string>;
    // P is hidden before its turn, so it gets OnDisable but no Start. U comes after L in the tree,
    // yet runs first because Updates precede LateUpdates.
    EXPECT_EQ(gCalls, (V{"s.Start", "p.OnDisable", "u.Update", "l.LateUpdate"}));
    gCalls.clear();
    app.Frames(1);
    // P's Start is still pending, and S has nothing left to run.
    EXPECT_EQ(gCalls, (V{"u.Update", "l.LateUpdate"}));
    gCalls.clear();
    later->SetActive(true);
    app.Frames(1);
    // OnEnable comes from SetActive itself, before the frame. The Start put off earlier follows,
    // ahead of P's first Update.
    EXPECT_EQ(gCalls,
              (V{"p.OnEnable", "p.Start", "p.Update", "u.Update", "l.LateUpdate", "p.LateUpdate"}));
    gCalls.clear();
    root.CreateChild("U2")->AddComponent<OnlyUpdate>();
    app.Frames(1);
    // The two "u.Update" entries are U and U2: a component added between frames joins the next
    // one.
    EXPECT_EQ(gCalls, (V{"p.Update", "u.Update", "u.Update", "l.LateUpdate", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    Node* killer = app.engine().sceneRoot().CreateChild("Killer");
    Node* victim = app.engine().sceneRoot().CreateChild("Victim");
    killer->AddComponent<Probe>("k")->victim = victim;
    victim->AddComponent<Probe>("v");
    victim->CreateChild("Child")->AddComponent<Probe>("c");
    app.Frames(1);
    // Two entries for each of the three probes, logged by AddComponent before the frame.
    gCalls.erase(gCalls.begin(), gCalls.begin() + 6);  // awake and enable of the three
    // The victim and its child finish the frame with Update and LateUpdate after being destroyed.
    // Then OnDisable goes parent first and OnDestroy child first.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"k.Start", "v.Start", "c.Start", "k.Update",
                                                "v.Update", "c.Update", "k.LateUpdate",
                                                "v.LateUpdate", "c.LateUpdate", "v.OnDisable",
                                                "c.OnDisable", "c.OnDestroy", "v.OnDestroy"}));
    EXPECT_EQ(app.Find("Victim"), nullptr);
    gCalls.clear();
    app.Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"k.Update", "k.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneSwitchKeepsSurvivorsAndDropsTheRest) {
    app.engine().RegisterScene("One", [](Node& root) {
        root.CreateChild("Stays")->AddComponent<Probe>("stays");
        root.CreateChild("Goes")->AddComponent<Probe>("goes");
    });
    app.engine().RegisterScene(
        "Two", [](Node& root) { root.CreateChild("New")->AddComponent<Probe>("new"); });
    app.engine().LoadScene("One");
    // Needs the node to exist, so it follows the first load, and must come before the switch.
    app.engine().DontDestroyOnLoad(*app.Find("Stays"));
    app.Frames(1);
    gCalls.clear();

    app.engine().LoadScene("Two");
    EXPECT_TRUE(gCalls.empty()) << "the switch waits for the end of the frame";
    app.Frames(1);
    // Looks for the entry alone, as the frame's ordinary updates are in the list too.
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "goes.OnDestroy"), gCalls.end());
    EXPECT_EQ(std::find(gCalls.begin(), gCalls.end(), "stays.OnDestroy"), gCalls.end());
    EXPECT_NE(app.Find("Stays"), nullptr);
    EXPECT_EQ(app.Find("Goes"), nullptr);
    EXPECT_NE(app.Find("New"), nullptr);
    EXPECT_EQ(app.engine().currentScene(), "Two");
}

// Counts its frames in a sequence; the scene switch must stop it with its owner.
class RootTicker : public Component {
public:
    // Belongs to a component on the scene root itself, whose end at a switch is tested apart from
    // that of its children.
    Sequence Tick() {
        for (;;) {
            gCalls.push_back("root.seq");
            co_await NextFrame();
        }
    }
    void Start() override { StartSequence(Tick()); }
    void OnDisable() override { gCalls.push_back("root.OnDisable"); }
    void OnDestroy() override { gCalls.push_back("root.OnDestroy"); }
};

TEST_F(LifecycleTest, SceneRootComponentsAreDisabledStoppedAndDestroyedAtASwitch) {
    app.engine().RegisterScene("One", [](Node& root) {
        root.AddComponent<RootTicker>();
        root.CreateChild("Child")->AddComponent<Probe>("child");
    });
    app.engine().RegisterScene("Two", [](Node& root) { root.CreateChild("New"); });
    app.engine().LoadScene("One");
    // The first frame starts the sequence and the second resumes it, so it is waiting when the
    // switch comes.
    app.Frames(2);
    gCalls.clear();

    app.engine().LoadScene("Two");
    app.Frames(1);
    std::vector<std::string> ends;
    // The switch happens at the end of a full frame; this leaves out that frame's updates and
    // sequence entry.
    for (const std::string& c : gCalls) {
        if (c != "root.seq" && c.find("Update") == std::string::npos) ends.push_back(c);
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"root.OnDisable", "child.OnDisable",
                                              "child.OnDestroy", "root.OnDestroy"}));
    // Scene "Two" adds no component to its root, so one found here would be left from "One".
    EXPECT_TRUE(app.engine().sceneRoot().components().empty());
    gCalls.clear();
    app.Frames(3);  // the old root's sequence must never resume on freed memory
    // front() is evaluated only if the check fails, when the list is not empty.
    EXPECT_TRUE(gCalls.empty()) << gCalls.front();
    EXPECT_NE(app.Find("New"), nullptr);
}

// Destroys other nodes and components from its OnDisable, as a panel that
// tidies its popups up when it goes away.
class Tidier : public Component {
public:
    std::vector<Node*> nodes;
    std::vector<Component*> components;
    // Runs while its own node is being destroyed, so these calls reach the engine in the middle of
    // a destruction.
    void OnDisable() override {
        gCalls.push_back("tidier.OnDisable");
        for (Node* n : nodes) n->Destroy();
        for (Component* c : components) app().Destroy(*c);
    }
    void OnDestroy() override { gCalls.push_back("tidier.OnDestroy"); }
    static Engine& app() { return *Engine::instance(); }
};

TEST_F(LifecycleTest, DestroyingInsideASubtreeBeingDestroyedDoesNothingMore) {
    Node* parent = app.engine().sceneRoot().CreateChild("Parent");
    auto* tidier = parent->AddComponent<Tidier>();
    Node* child = parent->CreateChild("Child");
    child->AddComponent<Probe>("child");
    Node* grandchild = child->CreateChild("Grandchild");
    auto* leaf = grandchild->AddComponent<Probe>("leaf");
    Node* outside = app.engine().sceneRoot().CreateChild("Outside");
    outside->AddComponent<Probe>("outside");
    // Covers a child, a deeper node, the node already being destroyed and one outside it. The
    // components below add one in the subtree and the tidier itself.
    tidier->nodes = {child, grandchild, parent, outside};
    tidier->components = {leaf, tidier};
    app.Frames(1);
    gCalls.clear();

    parent->Destroy();
    parent->Destroy();  // twice in one frame: still one destruction
    app.Frames(1);
    for (const std::string tag : {"tidier", "child", "leaf"}) {
        // An exact count catches a hook that runs twice as well as one that is missed.
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), tag + ".OnDisable"), 1) << tag;
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), tag + ".OnDestroy"), 1) << tag;
    }
    // A node outside the dying subtree is still destroyed, in the same frame.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "outside.OnDestroy"), 1);
    EXPECT_EQ(app.Find("Parent"), nullptr);
    EXPECT_EQ(app.Find("Outside"), nullptr);
    gCalls.clear();
    // Further frames must stay silent: no destruction may be left in the queue.
    app.Frames(2);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(LifecycleTest, AppEventsReachInactiveComponentsToo) {
    Node* n = app.engine().sceneRoot().CreateChild("N");
    n->AddComponent<Probe>("p");
    n->SetActive(false);
    // Drops the OnDisable that hiding the node has just logged.
    gCalls.clear();
    app.engine().SendPause(true);
    app.engine().SendPause(false);
    // No frame runs here: SendPause calls the hooks directly.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Pause", "p.Resume"}));
}

TEST_F(LifecycleTest, QuitIsHonouredAtTheEndOfTheFrame) {
    app.engine().sceneRoot().CreateChild("N")->AddComponent<Probe>("p");
    Application::Quit();
    // Quit merely records the request, so the engine counts as running until a frame has ended.
    EXPECT_TRUE(app.engine().running());
    app.Frames(1);
    EXPECT_FALSE(app.engine().running());
}

}  // namespace
}  // namespace eng
