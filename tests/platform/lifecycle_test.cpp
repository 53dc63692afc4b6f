#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace eng {
namespace {

std::vector<std::string> gCalls;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { gCalls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tag_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(tag_ + ".Start"); }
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
    void OnApplicationPause(bool p) override { gCalls.push_back(tag_ + (p ? ".Pause" : ".Resume")); }
    Node* victim = nullptr;

private:
    std::string tag_;
};

class Sequencer : public Component {
public:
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
    HeadlessApp app;
};

TEST_F(LifecycleTest, SceneBuildWakesEverythingThenEnablesThenStartsBeforeTheFirstUpdate) {
    app.engine().RegisterScene("S", [](Node& root) {
        Node* a = root.CreateChild("A");
        a->AddComponent<Probe>("a");
        Node* hidden = a->CreateChild("Hidden");
        hidden->SetActive(false);
        hidden->AddComponent<Probe>("h");
        a->CreateChild("B")->AddComponent<Probe>("b");
    });
    app.engine().LoadScene("S");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "h.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    gCalls.clear();
    app.Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                "b.LateUpdate"}));
}

TEST_F(LifecycleTest, SequencesResumeBetweenUpdateAndLateUpdate) {
    Node* n = app.engine().sceneRoot().CreateChild("N");
    n->AddComponent<Probe>("p");
    n->AddComponent<Sequencer>();
    app.Frames(1);  // Start runs the sequence up to its first wait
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
    off->SetActive(false);
    off->AddComponent<Probe>("off");
    mid->CreateChild("Leaf")->AddComponent<Probe>("leaf");
    gCalls.clear();

    top->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"top.OnDisable", "mid.OnDisable", "leaf.OnDisable"}));
    gCalls.clear();
    mid->SetActive(false);  // already hidden through its parent: nothing changes
    EXPECT_TRUE(gCalls.empty());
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
    EXPECT_EQ(gCalls, (std::vector<std::string>{"k.Start", "v.Start", "c.Start", "k.Update", "v.Update", "c.Update",
                                                "k.LateUpdate", "v.LateUpdate", "c.LateUpdate", "v.OnDisable",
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
    app.engine().RegisterScene("Two", [](Node& root) { root.CreateChild("New")->AddComponent<Probe>("new"); });
    app.engine().LoadScene("One");
    app.engine().DontDestroyOnLoad(*app.Find("Stays"));
    app.Frames(1);
    gCalls.clear();

    app.engine().LoadScene("Two");
    EXPECT_TRUE(gCalls.empty()) << "the switch waits for the end of the frame";
    app.Frames(1);
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "goes.OnDestroy"), gCalls.end());
    EXPECT_EQ(std::find(gCalls.begin(), gCalls.end(), "stays.OnDestroy"), gCalls.end());
    EXPECT_NE(app.Find("Stays"), nullptr);
    EXPECT_EQ(app.Find("Goes"), nullptr);
    EXPECT_NE(app.Find("New"), nullptr);
    EXPECT_EQ(app.engine().currentScene(), "Two");
}

TEST_F(LifecycleTest, AppEventsReachInactiveComponentsToo) {
    Node* n = app.engine().sceneRoot().CreateChild("N");
    n->AddComponent<Probe>("p");
    n->SetActive(false);
    gCalls.clear();
    app.engine().SendPause(true);
    app.engine().SendPause(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Pause", "p.Resume"}));
}

TEST_F(LifecycleTest, QuitIsHonouredAtTheEndOfTheFrame) {
    app.engine().sceneRoot().CreateChild("N")->AddComponent<Probe>("p");
    Application::Quit();
    EXPECT_TRUE(app.engine().running());
    app.Frames(1);
    EXPECT_FALSE(app.engine().running());
}

}  // namespace
}  // namespace eng
