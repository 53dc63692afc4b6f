/*
 * Checks the order in which the engine calls its components, from scene building through frames to
 * destruction, pausing and quitting. Small probe components append a tagged line to one shared
 * list for each callback, and the tests compare that list with the expected order. Tests usually
 * clear the list after their set-up, so that only the step under test remains. Most changes to the
 * tree show their effect only once a frame has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace eng {
namespace {

// Shared by all components here and emptied by the fixture before each test.
std::vector<std::string> gCalls;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { gCalls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tag_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(tag_ + ".Start"); }
    void Update() override {
        gCalls.push_back(tag_ + ".Update");
        // The pointer is cleared after use because the node is gone by the next frame, when this
        // runs again.
        if (victim != nullptr) {
            victim->Destroy();
            victim = nullptr;
        }
    }
    void LateUpdate() override { gCalls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag_ + ".OnDestroy"); }
    void OnApplicationPause(bool p) override {
        gCalls.push_back(tag_ + (p ? ".Pause" : ".Resume"));
    }
    Node* victim = nullptr;

private:
    std::string tag_;
};

class Sequencer : public Component {
public:
    // The loop never ends by itself. Each resume adds one line and waits again, so the number of
    // lines equals the number of times the engine ran it.
    Sequence Tick() {
        for (;;) {
            gCalls.push_back("seq");
            co_await NextFrame();
        }
    }
    void Start() override { StartSequence(Tick()); }
};

struct LifecycleTest : ::testing::Test {
    // The app is a member and so already built at this point; anything recorded earlier is
    // dropped.
    void SetUp() override { gCalls.clear(); }
    HeadlessApp app;
};

TEST_F(LifecycleTest, SceneBuildWakesEverythingThenEnablesThenStartsBeforeTheFirstUpdate) {
    app.engine().RegisterScene("S", [](Node& root) {
        Node* a = root.CreateChild("A");
        a->AddComponent<Probe>("a");
        Node* hidden = a->CreateChild("Hidden");
        // The node is switched off before it gets its component. The probe is therefore woken with
        // the others but never enabled, started or updated.
        hidden->SetActive(false);
        hidden->AddComponent<Probe>("h");
        a->CreateChild("B")->AddComponent<Probe>("b");
    });
    app.engine().LoadScene("S");
    // The scene is built inside LoadScene, without a frame. All Awake calls come first, in tree
    // order, and only then the first OnEnable.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "h.Awake", "b.Awake", "a.OnEnable",
                                                "b.OnEnable"}));
    gCalls.clear();
    // Start waits for the first frame, where both probes start before either is updated.
    app.Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, SequencesResumeBetweenUpdateAndLateUpdate) {
    Node* n = app.engine().sceneRoot().CreateChild("N");
    n->AddComponent<Probe>("p");
    n->AddComponent<Sequencer>();
    app.Frames(1);  // Start runs the sequence up to its first wait
    gCalls.clear();
    app.Frames(1);
    // The second frame contains no Start, and the sequence adds exactly one line between the two
    // updates.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Update", "seq", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, HidingAndShowingNotifiesTheWholeSubtreeParentFirst) {
    Node* top = app.engine().sceneRoot().CreateChild("Top");
    top->AddComponent<Probe>("top");
    Node* mid = top->CreateChild("Mid");
    mid->AddComponent<Probe>("mid");
    Node* off = mid->CreateChild("Off");
    off->SetActive(false);
    off->AddComponent<Probe>("off");
    mid->CreateChild("Leaf")->AddComponent<Probe>("leaf");
    gCalls.clear();

    top->SetActive(false);
    // The node switched off by itself is missing from the list: it was not active, so hiding its
    // ancestor changes nothing for it.
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"top.OnDisable", "mid.OnDisable", "leaf.OnDisable"}));
    gCalls.clear();
    mid->SetActive(false);  // already hidden through its parent: nothing changes
    EXPECT_TRUE(gCalls.empty());
    // Only the node's own flag changes while its parent is hidden. It has to be on again before
    // the parent returns, or the middle node and its leaf would stay hidden.
    mid->SetActive(true);
    top->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"top.OnEnable", "mid.OnEnable", "leaf.OnEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    Node* killer = app.engine().sceneRoot().CreateChild("Killer");
    Node* victim = app.engine().sceneRoot().CreateChild("Victim");
    killer->AddComponent<Probe>("k")->victim = victim;
    victim->AddComponent<Probe>("v");
    victim->CreateChild("Child")->AddComponent<Probe>("c");
    app.Frames(1);
    gCalls.erase(gCalls.begin(), gCalls.begin() + 6);  // awake and enable of the three
    // The victim is destroyed in the first update, yet it and its child still finish the frame.
    // Disabling then goes parent first, destruction child first.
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
    // The first scene is available right after LoadScene, so the node can be found and marked
    // before any frame. The mark must be set before the next switch.
    app.engine().DontDestroyOnLoad(*app.Find("Stays"));
    app.Frames(1);
    gCalls.clear();

    app.engine().LoadScene("Two");
    EXPECT_TRUE(gCalls.empty()) << "the switch waits for the end of the frame";
    app.Frames(1);
    // Only presence is tested here, since the frame also records the ordinary updates of both old
    // nodes.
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
    // The first frame starts the sequence and the second resumes it, so it is waiting in mid-loop
    // when the switch comes.
    app.Frames(2);
    gCalls.clear();

    app.engine().LoadScene("Two");
    app.Frames(1);
    std::vector<std::string> ends;
    for (const std::string& c : gCalls) {
        // The frame that performs the switch still updates the old scene. Dropping the sequence
        // lines and everything containing "Update", which covers LateUpdate, leaves only the
        // teardown.
        if (c != "root.seq" && c.find("Update") == std::string::npos) ends.push_back(c);
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"root.OnDisable", "child.OnDisable",
                                              "child.OnDestroy", "root.OnDestroy"}));
    EXPECT_TRUE(app.engine().sceneRoot().components().empty());
    gCalls.clear();
    app.Frames(3);  // the old root's sequence must never resume on freed memory
    // The new scene has no components, so any line would come from the old one. The message is
    // evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(gCalls.empty()) << gCalls.front();
    EXPECT_NE(app.Find("New"), nullptr);
}

// Destroys other nodes and components from its OnDisable, as a panel that
// tidies its popups up when it goes away.
class Tidier : public Component {
public:
    std::vector<Node*> nodes;
    std::vector<Component*> components;
    void OnDisable() override {
        gCalls.push_back("tidier.OnDisable");
        for (Node* n : nodes) n->Destroy();
        for (Component* c : components) app().Destroy(*c);
    }
    void OnDestroy() override { gCalls.push_back("tidier.OnDestroy"); }
    // Valid only while an engine exists, which the fixture's app ensures for the length of a test.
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
    // The list covers the awkward cases together: a child and a grandchild already being
    // destroyed, the tidier's own node, and one node elsewhere. The components add a nested probe
    // and the tidier itself.
    tidier->nodes = {child, grandchild, parent, outside};
    tidier->components = {leaf, tidier};
    // Runs the start-up callbacks first, so that the cleared list afterwards holds only the
    // destruction.
    app.Frames(1);
    gCalls.clear();

    parent->Destroy();
    parent->Destroy();  // twice in one frame: still one destruction
    app.Frames(1);
    // Counts are compared, not order, because the point is that repeated requests neither repeat
    // nor lose a callback.
    for (const std::string tag : {"tidier", "child", "leaf"}) {
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), tag + ".OnDisable"), 1) << tag;
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), tag + ".OnDestroy"), 1) << tag;
    }
    // A node outside the dying subtree is still destroyed, in the same frame.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "outside.OnDestroy"), 1);
    EXPECT_EQ(app.Find("Parent"), nullptr);
    EXPECT_EQ(app.Find("Outside"), nullptr);
    gCalls.clear();
    // Further frames would reveal a destruction still waiting in the queue.
    app.Frames(2);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(LifecycleTest, AppEventsReachInactiveComponentsToo) {
    Node* n = app.engine().sceneRoot().CreateChild("N");
    n->AddComponent<Probe>("p");
    n->SetActive(false);
    gCalls.clear();
    // Pause and resume are delivered inside the call, so no frame is needed before checking.
    app.engine().SendPause(true);
    app.engine().SendPause(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Pause", "p.Resume"}));
}

TEST_F(LifecycleTest, QuitIsHonouredAtTheEndOfTheFrame) {
    app.engine().sceneRoot().CreateChild("N")->AddComponent<Probe>("p");
    // The request is only noted here; the engine keeps running until the frame has been completed.
    Application::Quit();
    EXPECT_TRUE(app.engine().running());
    app.Frames(1);
    EXPECT_FALSE(app.engine().running());
}

}  // namespace
}  // namespace eng
