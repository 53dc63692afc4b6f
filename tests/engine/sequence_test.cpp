/*
 * Runs coroutine sequences on a headless engine and checks when they resume, in which order, and
 * what ends them. A recording component supplies the sequences and logs what they did; the tests
 * start one, step whole frames and compare the log. Starting a sequence runs it at once up to its
 * first wait, and later progress comes with frames. The app steps 60 frames per second, so frame
 * counts below stand for durations, with the time scale deciding how fast game-time waits advance.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/time.h"
#include "os/headless/headless.h"

namespace eng {
namespace {

// Records what its sequences did, by frame.
class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Sequence WaitThenMark(double seconds, bool realtime) {
        if (realtime) {
            co_await WaitRealtime(seconds);
        } else {
            co_await Wait(seconds);
        }
        // The frame number shows the exact frame of the resume: 60 after a wait of one second, on
        // either clock.
        log.push_back("done@" + std::to_string(Time::frameCount()));
    }
    Sequence Child(int id) {
        log.push_back("child" + std::to_string(id) + " start");
        co_await NextFrame();
        log.push_back("child" + std::to_string(id) + " end");
    }
    Sequence Parent() {
        log.push_back("parent start");
        co_await Child(1);
        log.push_back("parent between");
        co_await Child(2);
        log.push_back("parent end");
    }
    Sequence UntilFlag(WaitUntil::Wake wake = WaitUntil::Wake::EveryFrame) {
        // The lambda reads the component's own flag through this, which holds because destroying
        // the component also ends the sequences it started.
        co_await WaitUntil([this] { return flag; }, wake);
        log.push_back("flag seen");
    }
    Sequence Starter() {
        StartSequence(WaitThenMark(0.5, false));
        log.push_back("starter ends");
        // Without a co_await in the body, this co_return is what makes the function a coroutine.
        co_return;
    }
};

struct SequenceTest : ::testing::Test {
    HeadlessApp app;
    Runner* runner = nullptr;
    void SetUp() override {
        runner = app.engine().sceneRoot().CreateChild("R")->AddComponent<Runner>();
    }
};

TEST_F(SequenceTest, GameTimeWaitResumesAfterItsSecondsAndStandsStillWhilePaused) {
    runner->StartSequence(runner->WaitThenMark(1.0, false));
    app.Frames(59);
    EXPECT_TRUE(runner->log.empty());
    app.Frames(1);
    ASSERT_EQ(runner->log.size(), 1u);
    EXPECT_EQ(runner->log[0], "done@60");

    runner->log.clear();
    runner->StartSequence(runner->WaitThenMark(0.5, false));
    // Half a second is 30 frames: 10 before the pause and 20 after it, with the 600 paused frames
    // adding nothing.
    app.Frames(10);
    Time::SetTimeScale(0);
    app.Frames(600);
    EXPECT_TRUE(runner->log.empty()) << "a game-time wait must not run while the time scale is 0";
    Time::SetTimeScale(1);
    app.Frames(20);
    EXPECT_EQ(runner->log.size(), 1u);
}

TEST_F(SequenceTest, RealtimeWaitRunsWhilePaused) {
    Time::SetTimeScale(0);
    runner->StartSequence(runner->WaitThenMark(1.0, true));
    app.Frames(60);
    ASSERT_EQ(runner->log.size(), 1u);
    EXPECT_EQ(runner->log[0], "done@60");
}

TEST_F(SequenceTest, NestedSequencesRunInOrderAndTheParentResumesInTheSameFrame) {
    runner->StartSequence(runner->Parent());
    // No frame has run yet, so both lines come from the start itself, which goes through the
    // parent into its first child.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent start", "child1 start"}));
    app.Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent start", "child1 start", "child1 end",
                                                     "parent between", "child2 start"}));
    app.Frames(1);
    EXPECT_EQ(runner->log.back(), "parent end");
    // A finished chain is dropped in the frame in which it ends, so nothing is left to resume.
    EXPECT_EQ(app.engine().sequences().count(), 0u);
}

TEST_F(SequenceTest, WaitUntilChecksFromTheNextFrame) {
    // The condition holds before the start, yet is not tested during it.
    runner->flag = true;
    runner->StartSequence(runner->UntilFlag());
    EXPECT_TRUE(runner->log.empty());
    app.Frames(1);
    EXPECT_EQ(runner->log, std::vector<std::string>{"flag seen"});
}

TEST_F(SequenceTest, ASequenceCanStartAnotherAndEnd) {
    runner->StartSequence(runner->Starter());
    EXPECT_EQ(runner->log, std::vector<std::string>{"starter ends"});
    app.Frames(30);
    EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(SequenceTest, DestroyingTheOwnerMidWaitEndsItsSequencesForGood) {
    // This chain waits inside a child, so both the child's and the parent's coroutine have to go.
    runner->StartSequence(runner->Parent());
    runner->StartSequence(runner->WaitThenMark(0.2, false));
    runner->node().Destroy();
    app.Frames(1);  // freed at the end of this frame, before any resume of later frames
    EXPECT_EQ(app.engine().sequences().count(), 0u);
    app.Frames(60);  // under ASan any resume of a freed frame would be reported
}

TEST_F(SequenceTest, StoppedSequenceNeverResumes) {
    auto h = runner->StartSequence(runner->WaitThenMark(0.1, false));
    EXPECT_TRUE(runner->IsRunning(h));
    runner->StopSequence(h);
    EXPECT_FALSE(runner->IsRunning(h));
    app.Frames(30);
    EXPECT_TRUE(runner->log.empty());
}

// Chains end in another order than they started (and one is started from
// inside another): each handle tells its own chain's state all along.
TEST_F(SequenceTest, EachHandleFollowsItsOwnChainWhateverEndsAroundIt) {
    const double seconds[] = {0.5, 0.1, 0.3, 0.05, 0.2};
    std::vector<SequenceHandle> handles;
    for (double s : seconds)
        handles.push_back(runner->StartSequence(runner->WaitThenMark(s, false)));
    const SequenceHandle starter = runner->StartSequence(runner->Starter());  // starts a 0.5 s one
    EXPECT_FALSE(runner->IsRunning(starter)) << "ended at once";
    runner->StopSequence(handles[2]);
    // An empty handle and an id that was never handed out read as not running rather than as an
    // error.
    EXPECT_FALSE(runner->IsRunning(SequenceHandle{}));
    EXPECT_FALSE(runner->IsRunning(SequenceHandle{handles.back().id + 1000}));
    for (int frame = 1; frame <= 40; ++frame) {
        app.Frames(1);
        const double now = Time::time();
        for (std::size_t i = 0; i < handles.size(); ++i) {
            // Index 2 was stopped by hand. The small tolerance makes a wait count as over on its
            // exact frame, such as 0.1 s at frame 6, even if the summed frame times fall a hair
            // short.
            const bool running = i != 2 && now + 1e-9 < seconds[i];
            EXPECT_EQ(runner->IsRunning(handles[i]), running) << i << " at frame " << frame;
        }
    }
    EXPECT_EQ(app.engine().sequences().count(), 0u);
    EXPECT_EQ(runner->log.size(), 6u);  // four of the list, the starter and the one it started
}

TEST_F(SequenceTest, NextResumeTimeFollowsTheSoonestWaitAndItsClock) {
    auto& seq = app.engine().sequences();
    EXPECT_EQ(seq.SecondsUntilNextResume(), std::numeric_limits<double>::infinity());
    runner->StartSequence(runner->WaitThenMark(2.0, false));
    runner->StartSequence(runner->WaitThenMark(3.0, true));
    EXPECT_NEAR(seq.SecondsUntilNextResume(), 2.0, 1e-6);
    Time::SetTimeScale(0.5);  // the game wait now takes twice as long in real time
    // The game wait now needs 2.0 / 0.5 = 4 s of real time, so the real-time wait of 3 s is the
    // sooner one. At scale 0 the game wait drops out entirely, and 30 frames later 3.0 - 0.5 = 2.5
    // is left.
    EXPECT_NEAR(seq.SecondsUntilNextResume(), 3.0, 1e-6);
    Time::SetTimeScale(0);
    EXPECT_NEAR(seq.SecondsUntilNextResume(), 3.0, 1e-6);
    app.Frames(30);
    EXPECT_NEAR(seq.SecondsUntilNextResume(), 2.5, 1e-4);
    Time::SetTimeScale(1);
    // A condition checked in every frame gives 0, so the loop may not sleep at all, whatever the
    // other waits say.
    runner->StartSequence(runner->UntilFlag());
    EXPECT_EQ(seq.SecondsUntilNextResume(), 0.0);
}

// A condition woken by events lets the loop sleep, yet is still checked in
// every frame that comes and resumes in the first one in which it holds.
TEST_F(SequenceTest, ConditionWokenByEventsDoesNotHoldTheLoopAwake) {
    auto& seq = app.engine().sequences();
    runner->StartSequence(runner->UntilFlag(WaitUntil::Wake::ByEvents));
    EXPECT_EQ(seq.SecondsUntilNextResume(), std::numeric_limits<double>::infinity());
    runner->StartSequence(runner->WaitThenMark(2.0, true));
    EXPECT_NEAR(seq.SecondsUntilNextResume(), 2.0, 1e-6);
    app.Frames(3);
    EXPECT_TRUE(runner->log.empty());
    runner->flag = true;
    app.Frames(1);
    EXPECT_EQ(runner->log, std::vector<std::string>{"flag seen"});
}

}  // namespace
}  // namespace eng
