#pragma once

#include <string>
#include <vector>

#include "engine/prefs.h"
#include "guide/tutorial.h"
#include "scenes/gameplay.h"
#include "scenes/loading.h"
#include "scenes/menu.h"
#include "shell/audio_manager.h"
#include "shell/fade_manager.h"
#include "table/game_manager.h"
#include "table/player.h"
#include "tableui/card_object.h"
#include "tableui/hud.h"
#include "ui_fixture.h"

namespace uitest {

// The real gameplay, loading and menu scenes on a fresh profile, played by
// tapping what a player would tap. Frames are 1/30 s of real time.
class TableScene {
public:
    explicit TableScene(bool tutorial, float frameTime = 1.f / 30.f) : app_(Options(frameTime)) {
        eng::Engine& e = app_->engine();
        e.RegisterScene("Boot", [](eng::Node& root) { AddAudioManager(root); });
        e.LoadScene("Boot");
        RegisterGameplayScene(e);
        RegisterLoadingScene(e);
        RegisterMenuScene(e);
        GameManager::isDefaultGame = true;
        GameManager::autoplay = false;
        if (!tutorial) eng::Prefs::SetInt("TutorialCompleted", 1);
    }
    ~TableScene() { GameManager::isDefaultGame = true; }

    eng::HeadlessApp& app() { return *app_; }
    GameManager& gm() const { return *GameManager::instance; }
    HUD& hud() const { return *HUD::instance; }
    Player& seat(int i) const { return *gm().players[static_cast<std::size_t>(i)]; }

    // Opens the table and steps until its panel is current.
    bool Open() {
        app_->engine().LoadScene("Gameplay");
        observer_.actions.clear();
        const bool ok = app_->RunUntil([] { return GameManager::instance != nullptr; }, 1);
        if (ok) gm().AddListener(observer_);
        return ok && app_->RunUntil(
                         [] {
                             return GenericPanel::CurrentPanel() != nullptr &&
                                    HUD::instance != nullptr;
                         },
                         5);
    }
    bool OnTable() const {
        return HUD::instance != nullptr && GenericPanel::CurrentPanel() == panelOf(HUD::instance);
    }
    // Steps until the controls wait for the human with no page over them.
    bool WaitForTurn(double seconds = 120) {
        return app_->RunUntil(
            [this] {
                return OnTable() && hud().buttonsShown && gm().awaitedSeat() == 0 && Faded();
            },
            seconds);
    }
    // Steps until the tutorial shows this page, faded in and ready for a press.
    bool WaitForPage(int page, double seconds = 120) {
        return app_->RunUntil([this, page] { return PageShown(page) && Faded(); }, seconds);
    }
    bool PageShown(int page) const {
        Tutorial* t = Tutorial::instance;
        if (t == nullptr || GenericPanel::CurrentPanel() != panelOf(t) ||
            !t->node().activeInHierarchy())
            return false;
        eng::Node* p = t->node().child(static_cast<std::size_t>(page));
        return p != nullptr && p->activeSelf();
    }
    bool AnyPageShown() const {
        return Tutorial::instance != nullptr && Tutorial::instance->node().activeInHierarchy();
    }
    bool PressOnPage(int page, const std::string& button) {
        return app_->Tap("Tutorial/" + std::to_string(page) + "/Frame/" + button);
    }
    int CardId(int seatIndex, int c) const {
        return Id(seat(seatIndex).cards[static_cast<std::size_t>(c)]);
    }
    int BoardId(int i) const { return Id(gm().communityCards[i]); }

    // The human's actions as the table received them: the amount to call
    // then, and the amount added (or a fold).
    struct Action {
        int toCall;
        int amount;
        bool fold;
    };
    const std::vector<Action>& actions() const { return observer_.actions; }

    static GenericPanel* panelOf(const eng::Component* c) {
        return c->node().GetComponent<GenericPanel>();
    }

private:
    static eng::HeadlessApp::Options Options(float frameTime) {
        eng::HeadlessApp::Options o;
        o.frameTime = frameTime;
        return o;
    }
    static int Id(const CardPlace* view) {
        return view != nullptr && view->GetCard() ? view->GetCard()->id() : -1;
    }
    // The scene and the current panel have faded in, so touches and the back key count.
    static bool Faded() {
        GenericPanel* p = GenericPanel::CurrentPanel();
        return !FadeManager::IsFading() && p != nullptr && p->cg != nullptr && p->cg->alpha >= 1;
    }
    struct Observer : TableListener {
        std::vector<Action> actions;
        void OnAction(const GameManager& g, int seatIndex, int amount, bool fold) override {
            if (seatIndex != 0 || g.awaitedSeat() != 0) return;
            const Player& p = *g.players[0];
            actions.push_back({g.GetCurrBet() - p.currBet, amount, fold});
        }
    };
    App app_;
    Observer observer_;
};

}  // namespace uitest
