/*
 * Builds a scene where one looping sequence deals three two-card hands into a label and another
 * prints a line every real second. Both start from their component's Start and run side by side,
 * sharing only the engine's clocks. The dealer ends the run by quitting the application.
 */
#include "app/demo.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/widgets.h"

namespace {

const char* const kRanks = "23456789TJQKA";
const char* const kSuits = "cdhs";

void Say(const std::string& line) {
    std::printf("[%6.2f game | %6.2f real] %s\n", eng::Time::time(),
                eng::Time::realtimeSinceStartup(), line.c_str());
}

class DemoDealer : public eng::Component {
public:
    eng::Text* label = nullptr;

    void Start() override { StartSequence(DealHands()); }

    // Each hand takes 0.4 + 0.4 + 1.0 s of game time, so three end near 5.4 s game and, at normal
    // speed, 6.4 s real.
    eng::Sequence DealHands() {
        for (int hand = 1; hand <= 3; ++hand) {
            std::string cards;
            for (int c = 0; c < 2; ++c) {
                co_await eng::Wait(0.4);
                // Draws are independent, with no deck behind them, so a card can repeat. Rank
                // index 8 with suit index 3 gives "Ts".
                cards += std::string(1, kRanks[eng::Random::Range(0, 13)]) +
                         kSuits[eng::Random::Range(0, 4)] + " ";
                label->SetText("<color=#ffd700ff>Hand " + std::to_string(hand) +
                               "</color>: " + cards);
            }
            Say("hand " + std::to_string(hand) + " dealt: " + cards);
            if (hand == 2) {
                Say("pausing game time for 1 s of real time");
                eng::Time::SetTimeScale(0);
                // With the time scale at 0 a game-time wait would never finish, so the pause must
                // be timed in real seconds.
                co_await eng::WaitRealtime(1.0);
                eng::Time::SetTimeScale(1);
                Say("resumed");
            }
            co_await eng::Wait(1.0);
        }
        Say("demo finished");
        eng::Application::Quit();
    }
};

class DemoClock : public eng::Component {
public:
    void Start() override { StartSequence(Tick()); }
    eng::Sequence Tick() {
        for (;;) {
            co_await eng::WaitRealtime(1.0);
            Say("real-time clock tick");
        }
    }
};

}  // namespace

void RegisterDemoScene(eng::Engine& engine) {
    engine.RegisterScene("Demo", [](eng::Node& root) {
        eng::Node* table = root.CreateChild("Table");
        table->Stretch();
        eng::Node* labelNode = table->CreateChild("Label");
        labelNode->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 80});
        auto* label = labelNode->AddComponent<eng::Text>("Dealing...", 40);
        // The label is first used after the dealer's opening 0.4 s wait, by which time this
        // assignment is done.
        table->AddComponent<DemoDealer>()->label = label;
        table->AddComponent<DemoClock>();
    });
}
