// The hand history and the replay of one hand with every player's odds.
#include "scenes/history_screens.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/time.h"
#include "engine/widgets.h"
#include "eval/equity.h"
#include "lang/language_pack.h"
#include "lang/numbers.h"
#include "progress/skin_manager.h"
#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"
#include "shell/menu_root.h"
#include "table/hand_history.h"

namespace ui {
namespace {

std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

// A translated text with "{0}" and "{1}" filled in, in one pass: a name
// that itself holds "{1}" is shown as typed.
std::string Fill(const std::string& id, const std::string& a0, const std::string& a1 = {}) {
    return LanguagePack::Format(T(id), a0, a1);
}

// Gives the share with one decimal: 209 of 1000 becomes 20.9. A whole of zero gives 0 instead of a
// division by zero.
std::string Percent(long long part, long long whole) {
    return numbers::Percent(
        whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0, 1);
}

// A seat's two chances with their words: "win 20.9% · split 0.4%".
std::string Chances(long long wins, long long splits, long long whole) {
    return Fill("TID_REPLAY_CHANCES", Percent(wins, whole), Percent(splits, whole));
}

// A card id packs two indices, id % 13 and id / 13, so id 27 asks for picture 1 of group 2. A
// negative id stands for no card and gives a null sprite.
eng::SpriteRef CardSprite(int id) {
    return id < 0 ? nullptr : SkinManager::GetCardSprite(id % 13, id / 13);
}

eng::Image* CardImage(eng::Node& parent, const std::string& name, eng::Vec2 size, float x,
                      float y) {
    eng::Node* n = parent.CreateChild(name);
    n->sizeDelta = size;
    At(n, x, y);
    auto* image = n->AddComponent<eng::Image>();
    // The picture keeps its proportions inside the given size, so the same helper serves the small
    // seat cards and the larger board cards.
    image->preserveAspect = true;
    return image;
}

// A negative id hides the picture, whichever way up it was asked for. A card that is present but
// face down shows the back, so the caller passes the real id even when the card must stay hidden
// from view.
void ShowCard(eng::Image* image, int id, bool faceUp) {
    image->node().SetActive(id >= 0);
    image->SetSprite(faceUp ? CardSprite(id) : SkinManager::GetBackSprite());
}

constexpr float kControlsWidth = 280;

// A picker: an arrow at each end and a caption between them.
eng::Text* Picker(eng::Node& parent, const std::string& name, const std::string& tid, float y,
                  std::function<void()> back, std::function<void()> forward) {
    eng::Node* row = parent.CreateChild(name);
    row->sizeDelta = {kControlsWidth, kButtonHeight};
    At(row, 0, y);
    IconButton(*row, "Back", "UI/arrow_left", std::move(back));
    // Both arrows are pinned to the ends of the row, 68 units wide each, so the caption between
    // them must be sized from what they leave.
    row->child("Back")->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {68, 68});
    IconButton(*row, "Forward", "UI/arrow_right", std::move(forward));
    row->child("Forward")->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {68, 68});
    // The caption gets what the arrows leave, less a gap of 8: 280 - 136 - 8 = 136 units.
    const eng::Vec2 size{kControlsWidth - 2 * 68 - 8, 60};
    // An empty text id means that the caller writes the caption itself, as the speed picker does
    // on each redraw. The other pickers get a fixed translated caption.
    eng::Text* caption = tid.empty() ? PlainLabel(*row, "Caption", "", kSmallFont, size)
                                     : Label(*row, "Caption", tid, kSmallFont, size);
    caption->bold = true;
    caption->wrap = true;
    return caption;
}

// ---- The replay ----

constexpr eng::Vec2 kTableCentre{-150, -30};
constexpr eng::Vec2 kTableRadius{362, 212};

// The k-th of n seats round the oval: the first at the bottom, then clockwise.
eng::Vec2 SeatPlace(int k, int n) {
    // Screen y grows downwards, so the start angle of a quarter turn puts seat 0 at the bottom.
    // With four seats, k = 0 lands at (-150, 182) and k = 1 at (-512, -30), the left end of the
    // oval. The max keeps n = 0 from dividing by zero.
    const float angle = 3.14159265f / 2 + static_cast<float>(k) * 2 * 3.14159265f /
                                              static_cast<float>(std::max(n, 1));
    return {kTableCentre.x + kTableRadius.x * std::cos(angle),
            kTableCentre.y + kTableRadius.y * std::sin(angle)};
}

// Streets are numbered 0 to 3, and the same number indexes the odds and ends the id of the
// street's text.
constexpr int kStreets = 4;
// The time between two steps at speed 1; at speed 4 a step comes every 0.3 seconds.
constexpr float kStepSeconds = 1.2f;
// The speed the user picks is stored as an index into this table, not as the factor itself.
constexpr int kSpeeds[] = {1, 2, 4, 8};
// The odds are counted a slice each frame, within this much of it.
constexpr auto kSliceBudget = std::chrono::microseconds(3000);
// Boards counted between two looks at the clock. A larger number overshoots the frame's budget
// further; a smaller one spends more of it on reading the clock.
constexpr long long kBoardsPerCheck = 512;

// The widgets of one place at the table, held as plain pointers to nodes the panel's tree owns.
// The bet pill hangs under the table and not under the plate, so hiding the plate does not hide
// the pill.
struct SeatView {
    eng::Node* plate = nullptr;
    eng::CanvasGroup* group = nullptr;
    eng::Text* name = nullptr;
    eng::Text* chips = nullptr;
    eng::Text* odds = nullptr;
    eng::Image* cards[2] = {};
    eng::Node* betPill = nullptr;
    eng::Text* bet = nullptr;
};

// The odds of one street: the seats still in when it was dealt, counted
// over every board the rest of the deck can make.
struct StreetOdds {
    // The order matters: the k-th entry here is the k-th hand given to the job, and so the k-th
    // entry of its wins and splits.
    std::vector<int> seats;  // entries of the record's seats
    std::unique_ptr<equity::Job> job;
    // A null job counts as done. That covers a street the hand did not reach and one with a single
    // hand left.
    bool Done() const { return job == nullptr || job->done(); }
};

// Plays one recorded hand. The position is a single number, step_, and Show redraws the whole
// screen from the replay's state at that step, so moving back works just like moving forward. The
// buttons and the playback both move through Go. Update runs the playback and spends a slice of
// each frame on the odds. The public pointers are filled in by BuildReplayPanel.
class ReplayView : public eng::Component {
public:
    eng::Node* table = nullptr;
    eng::Image* felt = nullptr;
    std::vector<SeatView> seats;  // one per seat of the table
    eng::Image* board[5] = {};
    eng::Text* pot = nullptr;
    eng::Text* caption = nullptr;
    eng::Text* street = nullptr;
    eng::Text* stepText = nullptr;
    eng::Text* speedText = nullptr;
    eng::Text* playLabel = nullptr;
    eng::Text* status = nullptr;
    eng::Text* empty = nullptr;
    eng::Node* controls = nullptr;
    SwitchRow reveal;
    std::array<eng::SpriteRef, 2> switchSprites;

    // The hand to show next time the screen opens.
    static inline std::optional<HandRecord> chosen;

    void OnEnable() override {
        // Taking the choice out leaves it empty, so a later opening without a new choice falls
        // back to the newest hand.
        std::optional<HandRecord> hand = std::exchange(chosen, std::nullopt);
        if (!hand) {
            // Opened on its own: the newest hand.
            std::vector<HandRecord> all = HandHistory::Load();
            if (!all.empty()) hand = std::move(all.front());
        }
        hand_ = std::move(hand);
        // The state of the previous hand is dropped before the early return below. With no hand to
        // show, replay_ stays null and the buttons and Update have nothing to act on.
        replay_.reset();
        step_ = 0;
        playing_ = false;
        revealed_ = false;
        odds_.clear();
        const bool any = hand_.has_value();
        if (table != nullptr) table->SetActive(any);
        if (controls != nullptr) controls->SetActive(any);
        if (empty != nullptr) empty->node().SetActive(!any);
        if (!any) return;
        // The sprite stays once loaded, so later openings skip the load. If it comes back null,
        // the plain felt colour stays and the next opening tries again.
        if (felt != nullptr && !felt->sprite) {
            felt->SetSprite(
                eng::Resources::Load("Table/" + std::to_string(SkinManager::GetTable())));
            // The placeholder colour would tint the picture, so it gives way to white once there
            // is one.
            if (felt->sprite) felt->color = eng::Color::White();
        }
        replay_ = std::make_unique<HandReplay>(*hand_);
        // The odds must be set up before the first Show, because Show ends in ShowOdds, which
        // indexes odds_ by street.
        StartOdds();
        Show();
    }

    void Update() override {
        if (!replay_) return;
        if (playing_) {
            // The speed scales the time that is added, and the threshold stays the same. Unscaled
            // time keeps the playback independent of the game's time scale.
            timer_ += eng::Time::unscaledDeltaTime() * static_cast<float>(kSpeeds[speed_]);
            if (timer_ >= kStepSeconds) {
                // Time beyond the threshold is dropped, so a long frame plays one step and not
                // several at once.
                timer_ = 0;
                // Go is used here and not StepAction, which would stop the playback.
                Go(step_ + 1);
                if (step_ >= replay_->steps()) SetPlaying(false);
            }
        }
        // Counting goes on while the replay is paused, so the odds fill in without playing.
        CountSlice();
    }

    // Stepping by hand stops the playback. Steps past either end are held there by Go.
    void StepAction(int by) {
        SetPlaying(false);
        Go(step_ + by);
    }

    // Jumps to the nearest street start before or after the current step. With street cards turned
    // by events 6 and 10 in a hand of 15 steps, the stops are 0, 7, 11 and 15: from step 8,
    // forward goes to 11 and back to 7, and from 7 back goes to 0.
    void StepStreet(int by) {
        SetPlaying(false);
        if (!replay_ || !hand_) return;
        std::vector<int> starts{0};
        for (int i = 0; i < replay_->steps(); ++i) {
            // An event with a negative seat turns a street's cards. Event i has been played at
            // step i + 1, so that is the first step with the new cards on show.
            if (hand_->events[static_cast<std::size_t>(i)].seat < 0) starts.push_back(i + 1);
        }
        starts.push_back(replay_->steps());
        // Where to go when no stop lies further in that direction: the end or the start.
        int target = by > 0 ? replay_->steps() : 0;
        for (int p : starts) {
            if (by > 0 && p > step_) {
                target = p;
                break;
            }
            // No break here: the stops ascend, so the last one below the current step is the
            // nearest.
            if (by < 0 && p < step_) target = p;
        }
        Go(target);
    }

    void TogglePlay() {
        if (!replay_) return;
        // Pressing play at the end starts again from the beginning; otherwise there would be no
        // step left to play.
        if (!playing_ && step_ >= replay_->steps()) Go(0);
        SetPlaying(!playing_);
    }

    void Speed(int by) {
        // The index stops at both ends and does not wrap round, which keeps it valid for kSpeeds.
        speed_ = std::clamp(speed_ + by, 0, static_cast<int>(std::size(kSpeeds)) - 1);
        Show();
    }

    void ToggleReveal() {
        // Revealing is allowed only after the last step. Go takes it back as soon as the user
        // leaves the end.
        if (!replay_ || step_ < replay_->steps()) return;
        revealed_ = !revealed_;
        Show();
    }

private:
    // The timer restarts on each change, so the first step after pressing play comes after a full
    // interval.
    void SetPlaying(bool on) {
        playing_ = on;
        timer_ = 0;
        if (playLabel != nullptr)
            playLabel->SetText(T(on ? "TID_REPLAY_PAUSE" : "TID_REPLAY_PLAY"));
    }

    void Go(int step) {
        if (!replay_) return;
        // Step 0 is before the first event and steps() is after the last one, so both ends are
        // valid positions.
        step_ = std::clamp(step, 0, replay_->steps());
        if (step_ < replay_->steps()) revealed_ = false;
        Show();
    }

    // The odds jobs of every street the hand reached.
    void StartOdds() {
        odds_.clear();
        if (!replay_ || !hand_) return;
        const HandRecord& h = *hand_;
        for (int s = 0; s < kStreets; ++s) {
            // Where the street begins: the start, or right after its cards were turned.
            int at = -1;
            if (s == 0) {
                at = 0;
            } else {
                for (int i = 0; i < replay_->steps(); ++i) {
                    const HandRecord::Event& e = h.events[static_cast<std::size_t>(i)];
                    // The street begins one step after the event that turned its cards, when they
                    // already lie on the board.
                    if (e.seat < 0 && e.street == s) at = i + 1;
                }
            }
            // An entry is added before the street is known to exist, so that odds_ has one per
            // street and can be indexed by street number.
            odds_.emplace_back();
            // The hand ended before this street: the entry keeps no seats and no job, and counts
            // as done.
            if (at < 0) continue;
            const HandReplay::State st = replay_->At(at);
            std::vector<std::array<int, 2>> holes;
            // The cards of hands folded before this street. They go to the job apart from the
            // competing hands, since they are known cards too.
            std::vector<int> dead;
            for (std::size_t i = 0; i < h.seats.size(); ++i) {
                if (st.seats[i].folded) {
                    dead.insert(dead.end(), h.seats[i].cards.begin(), h.seats[i].cards.end());
                    continue;
                }
                // The seat and its cards are pushed together, which keeps the order of seats equal
                // to the order of hands in the job.
                odds_.back().seats.push_back(static_cast<int>(i));
                holes.push_back(h.seats[i].cards);
            }
            // The board cards lying open when the street began. The smaller of the two counts is
            // taken so that the range cannot run past a record with fewer cards.
            const std::vector<int> known(
                h.board.begin(),
                h.board.begin() + std::min<int>(st.boardShown, static_cast<int>(h.board.size())));
            // One hand left wins every board: nothing to count.
            if (holes.size() > 1)
                odds_.back().job = std::make_unique<equity::Job>(holes, known, dead);
        }
    }

    void CountSlice() {
        // Besides saving work once the count is complete, this returns for an empty odds_, which
        // the indexing below could not take.
        if (std::all_of(odds_.begin(), odds_.end(), [](const StreetOdds& o) { return o.Done(); }))
            return;
        const auto start = std::chrono::steady_clock::now();
        bool counted = false;
        // The street on show first, then the others in order.
        std::vector<StreetOdds*> order;
        const int shown = replay_->At(step_).street;
        order.push_back(&odds_[static_cast<std::size_t>(std::clamp(shown, 0, kStreets - 1))]);
        // The street on show is in the list twice. By its second turn its job is done, so the loop
        // passes over it.
        for (StreetOdds& o : odds_) order.push_back(&o);
        for (StreetOdds* op : order) {
            StreetOdds& o = *op;
            // One job is run to its end before the next one starts. When the budget runs out, the
            // job keeps its count and the next frame goes on from there.
            while (!o.Done()) {
                o.job->Step(kBoardsPerCheck);
                counted = true;
                // The clock is read after a step and not before, so even a slow frame makes some
                // progress.
                if (std::chrono::steady_clock::now() - start >= kSliceBudget) {
                    ShowOdds();
                    return;
                }
            }
        }
        if (counted) ShowOdds();
    }

    // The part counted so far over the jobs of every street, weighted by their boards: with totals
    // of 1000 and 9000, finishing the first gives 0.1. With no job at all it gives 1, as there is
    // nothing to wait for.
    float OddsProgress() const {
        double done = 0, all = 0;
        for (const StreetOdds& o : odds_) {
            if (o.job == nullptr) continue;
            done += static_cast<double>(o.job->counts().boards);
            all += static_cast<double>(o.job->counts().total);
        }
        return all > 0 ? static_cast<float>(done / all) : 1.f;
    }

    // Writes each player's chances for the street on show. Called after each redraw and after each
    // slice of counting, so numbers appear as soon as their street's job is done; until then the
    // text is empty.
    void ShowOdds() {
        if (!replay_ || !hand_) return;
        const HandReplay::State st = replay_->At(step_);
        const StreetOdds& o =
            odds_[static_cast<std::size_t>(std::clamp(st.street, 0, kStreets - 1))];
        for (std::size_t i = 0; i < hand_->seats.size(); ++i) {
            // Two numberings meet here: i is the entry in the record, while its seat field is the
            // place at the table that owns the widgets.
            SeatView& v = seats[static_cast<std::size_t>(hand_->seats[i].seat)];
            std::string text;
            const auto at = std::find(o.seats.begin(), o.seats.end(), static_cast<int>(i));
            // The odds belong to the start of the street. A player who folds during it loses the
            // text, and the others keep their numbers until the next street.
            if (at != o.seats.end() && !st.seats[i].folded) {
                const std::size_t k = static_cast<std::size_t>(at - o.seats.begin());
                // A listed seat without a job is the only hand left, so it is given 100% to win
                // and 0% to split.
                if (o.job == nullptr) {
                    text = Chances(1, 0, 1);
                } else if (o.job->done()) {
                    const equity::Counts& c = o.job->counts();
                    text = Chances(c.wins[k], c.splits[k], c.total);
                }
            }
            v.odds->SetText(text);
        }
        const float progress = OddsProgress();
        // The fraction is rounded down, so 99.9% reads as 99 and the line does not claim 100 while
        // boards remain.
        status->SetText(progress < 1.f ? Fill("TID_REPLAY_COUNTING",
                                              numbers::Percent(std::floor(progress * 100), 0))
                                       : T("TID_REPLAY_ODDS"));
    }

    // The table's own sentences: the line of the action just played, the
    // announcement of the settlement at the end.
    std::string Describe(const HandReplay::State& st) const {
        if (!replay_ || !hand_) return {};
        // The end is tested first, since the last step also has an event that would otherwise
        // supply the line.
        if (st.finished) return replay_->Announcement();
        if (step_ == 0) return T("TID_REPLAY_START");
        // At step n the event just played is n - 1; step 0 has none and was handled above.
        const HandRecord::Event& e = hand_->events[static_cast<std::size_t>(step_ - 1)];
        if (e.seat < 0) return T("TID_REPLAY_STREET_" + std::to_string(e.street));
        return replay_->Line(step_);
    }

    // Redraws everything for the current step from the replay's state and relies on nothing left
    // on screen by the step before.
    void Show() {
        if (!replay_ || !hand_) return;
        const HandRecord& h = *hand_;
        const HandReplay::State st = replay_->At(step_);
        for (std::size_t s = 0; s < seats.size(); ++s) {
            const bool dealtIn = h.Index(static_cast<int>(s)) >= 0;
            seats[s].plate->SetActive(dealtIn);
            // The pill is not a child of the plate, so it must be hidden separately. Pills of
            // seats in the hand are set further down.
            if (!dealtIn) seats[s].betPill->SetActive(false);
        }
        for (std::size_t i = 0; i < h.seats.size(); ++i) {
            const HandRecord::Seat& rec = h.seats[i];
            const HandReplay::SeatState& s = st.seats[i];
            SeatView& v = seats[static_cast<std::size_t>(rec.seat)];
            // The seats of the hand spread evenly round the table, in seat order.
            const eng::Vec2 at = SeatPlace(static_cast<int>(i), static_cast<int>(h.seats.size()));
            At(v.plate, at.x, at.y);
            // The pill lies at 57% of the way from the table's centre to the plate. For the bottom
            // seat at y 182 that is -30 + 212 * 0.57, about 91.
            At(v.betPill, kTableCentre.x + (at.x - kTableCentre.x) * 0.57f,
               kTableCentre.y + (at.y - kTableCentre.y) * 0.57f);
            v.name->SetText(rec.name);
            v.chips->SetText(std::to_string(s.chips));
            // Folded cards left the table; the switch shows them all at the end.
            const bool faceUp = revealed_ || (s.shown && !s.folded);
            for (int k = 0; k < 2; ++k) {
                ShowCard(v.cards[k],
                         revealed_ || !s.folded ? rec.cards[static_cast<std::size_t>(k)] : -1,
                         faceUp);
            }
            v.group->alpha = s.folded ? 0.45f : 1.f;
            // One pill serves two purposes: the chips bet on this street while the hand runs, and
            // the winnings with a plus sign once it is over. Nothing bet or won hides it.
            const int shown = st.finished ? s.won : s.bet;
            v.betPill->SetActive(shown > 0);
            v.bet->SetText((st.finished ? "+" : "") + std::to_string(shown));
            v.bet->color = st.finished ? kTitleColor : kTextColor;
        }
        for (int c = 0; c < 5; ++c) {
            const bool out = c < st.boardShown && c < static_cast<int>(h.board.size());
            ShowCard(board[c], out ? h.board[static_cast<std::size_t>(c)] : -1, true);
        }
        // Bets still in front of the players are not in st.pot yet, so they are added: a pot of 60
        // with two bets of 20 reads 100.
        int inFront = 0;
        for (const HandReplay::SeatState& s : st.seats) inFront += s.bet;
        pot->SetText(Fill("TID_REPLAY_POT", std::to_string(st.pot + inFront)));
        // At the end the winnings stand in the pills, so the pot's own line goes.
        pot->node().SetActive(!st.finished);
        caption->SetText(Describe(st));
        street->SetText(T("TID_REPLAY_STREET_" + std::to_string(st.street)));
        stepText->SetText(Fill("TID_REPLAY_STEP",
                               std::to_string(step_) + "/" + std::to_string(replay_->steps())));
        speedText->SetText(Fill("TID_REPLAY_SPEED", std::to_string(kSpeeds[speed_]) + "x"));
        // The switch works once the last action is played.
        const bool atEnd = step_ >= replay_->steps();
        reveal.button->interactable = atEnd;
        reveal.toggle->SetSprite(switchSprites[revealed_ ? 1 : 0]);
        // This needs the CanvasGroup that BuildReplayPanel adds to the row.
        reveal.row->GetComponent<eng::CanvasGroup>()->alpha = atEnd ? 1.f : 0.5f;
        ShowOdds();
    }

    std::optional<HandRecord> hand_;
    std::unique_ptr<HandReplay> replay_;
    std::vector<StreetOdds> odds_;
    // The number of events already played, from 0 to replay_->steps().
    int step_ = 0;
    // An index into kSpeeds, so the replay starts at 2x. OnEnable leaves it alone, and the chosen
    // speed lasts from one hand to the next.
    int speed_ = 1;
    bool playing_ = false;
    bool revealed_ = false;
    // Seconds since the last step, already multiplied by the speed.
    float timer_ = 0;
};

GenericPanel* BuildReplayPanel(eng::Node& parent) {
    auto [panel, n, body] = MenuScreen(parent, "Replay", "TID_REPLAY");
    // The handlers below hold this pointer, so the view must live as long as the buttons do.
    auto* view = n.AddComponent<ReplayView>();
    view->switchSprites = SwitchSprites();

    // The table on the left.
    const eng::Vec2 centre = kTableCentre;
    eng::Node* table = body->CreateChild("Table");
    table->sizeDelta = {900, 624};
    At(table, 0, 0);
    table->Stretch();
    view->table = table;
    eng::Node* felt = table->CreateChild("Felt");
    felt->sizeDelta = {800, 364};
    At(felt, centre.x, centre.y);
    // The big table picture loads when the screen first opens, not with the menu.
    view->felt = felt->AddComponent<eng::Image>();
    view->felt->color = eng::Color::Hex(0x1d6b3aff);
    eng::Node* middle = table->CreateChild("Middle");
    middle->sizeDelta = {420, 200};
    At(middle, centre.x, centre.y);
    // Five cards, 58 units apart and centred on the table: from -116 to 116.
    for (int c = 0; c < 5; ++c)
        view->board[c] = CardImage(*middle, "Card" + std::to_string(c), {52, 72},
                                   -116.f + 58.f * static_cast<float>(c), -8);
    view->pot = PlainLabel(*middle, "Pot", "", kBodyFont, {260, 40});
    view->pot->bold = true;
    view->pot->color = kTitleColor;
    At(&view->pot->node(), 0, 52);

    // Places are made for seats 0 to 8, however many play, because Show indexes them by the
    // recorded seat number. It also hides the ones not dealt in and sets the positions.
    for (int s = 0; s < 9; ++s) {
        SeatView v;
        v.plate = table->CreateChild("Seat" + std::to_string(s));
        v.plate->sizeDelta = {188, 124};
        AddPicture(*v.plate, "UI/nameplate", eng::Color::Hex(0x1c2a48f0));
        v.group = v.plate->AddComponent<eng::CanvasGroup>();
        v.name = PlainLabel(*v.plate, "Name", "", kSmallFont, {172, 32});
        v.name->bold = true;
        v.name->minFontSize = kSmallFont;
        // Names are shown as typed, so markup inside one is not interpreted.
        v.name->richText = false;
        At(&v.name->node(), 0, -40);
        for (int k = 0; k < 2; ++k)
            v.cards[k] = CardImage(*v.plate, "Card" + std::to_string(k), {38, 52},
                                   -68.f + 42.f * static_cast<float>(k), 2);
        v.chips = PlainLabel(*v.plate, "Chips", "", kSmallFont, {92, 32});
        v.chips->alignment = eng::Align::Right;
        v.chips->minFontSize = 16;  // stacks of eight digits and more
        At(&v.chips->node(), 40, 2);
        // The two chances with their words: wider than the plate, and shrinking
        // to the longest language's words.
        v.odds = PlainLabel(*v.plate, "Odds", "", kSmallFont, {240, 30});
        v.odds->minFontSize = 15;
        v.odds->color = kTitleColor;
        At(&v.odds->node(), 0, 42);
        // The chips in front, towards the middle of the table.
        v.betPill = table->CreateChild("Bet" + std::to_string(s));
        v.betPill->sizeDelta = {110, 38};
        AddPicture(*v.betPill, "UI/bet_pill", eng::Color::Hex(0x000000a0));
        v.bet = PlainLabel(*v.betPill, "Amount", "", kSmallFont, {102, 34});
        v.bet->bold = true;
        v.bet->minFontSize = 16;
        view->seats.push_back(v);
    }
    // What just happened, under the table.
    view->caption = PlainLabel(*table, "Caption", "", kBodyFont, {820, 40});
    view->caption->minFontSize = kSmallFont;
    view->caption->bold = true;
    view->caption->richText = false;
    At(&view->caption->node(), centre.x, 282);

    // The controls on the right.
    eng::Node* controls = body->CreateChild("Controls");
    controls->sizeDelta = {kControlsWidth, 600};
    // Puts the column at the right edge of the body with a margin of 8.
    At(controls, kMenuBodyWidth / 2 - kControlsWidth / 2 - 8, 0);
    view->controls = controls;
    view->street = PlainLabel(*controls, "Street", "", kBodyFont, {kControlsWidth, 40});
    view->street->bold = true;
    view->street->color = kTitleColor;
    At(&view->street->node(), 0, -276);
    view->stepText = PlainLabel(*controls, "Step", "", kSmallFont, {kControlsWidth, 34});
    At(&view->stepText->node(), 0, -240);
    view->status = PlainLabel(*controls, "Status", "", kSmallFont, {kControlsWidth, 34});
    view->status->minFontSize = 16;
    view->status->color = kTitleColor;
    At(&view->status->node(), 0, -198);
    Picker(
        *controls, "Action", "TID_REPLAY_ACTION", -126, [view] { view->StepAction(-1); },
        [view] { view->StepAction(1); });
    Picker(
        *controls, "StreetStep", "TID_REPLAY_STREET", -38, [view] { view->StepStreet(-1); },
        [view] { view->StepStreet(1); });
    TextButton(*controls, "Play", "TID_REPLAY_PLAY", ButtonStyle::Green,
               {kControlsWidth, kButtonHeight}, [view] { view->TogglePlay(); });
    At(controls->child("Play"), 0, 48);
    // SetPlaying rewrites this label, as the one button both plays and pauses.
    view->playLabel = controls->child("Play")->child("Label")->GetComponent<eng::Text>();
    view->speedText = Picker(
        *controls, "Speed", "", 134, [view] { view->Speed(-1); }, [view] { view->Speed(1); });
    view->reveal = Switch(*controls, "Reveal", "TID_REPLAY_REVEAL", kControlsWidth,
                          [view] { view->ToggleReveal(); });
    // Show looks this group up to dim the whole row until the last step, so it must be added
    // before the first redraw.
    view->reveal.row->AddComponent<eng::CanvasGroup>();
    view->reveal.row->sizeDelta.y = 90;
    eng::Text* revealLabel = view->reveal.row->child("Label")->GetComponent<eng::Text>();
    revealLabel->fontSize = kSmallFont;
    revealLabel->wrap = true;
    revealLabel->node().sizeDelta = {kControlsWidth - kSwitchSize.x - 12, 88};
    At(view->reveal.row, 0, 236);

    // The message hangs under the body and not under the table, so it can show while the table and
    // the controls are hidden.
    view->empty = Label(*body, "Empty", "TID_HISTORY_EMPTY", kBodyFont, {900, 120});
    view->empty->wrap = true;
    return panel;
}

// ---- The list ----

constexpr int kRowsPerPage = 6;

// The widgets of one line in the list. A row belongs to a position on the page and is filled again
// with another hand when the page turns.
struct HandRow {
    eng::Node* row = nullptr;
    eng::Text* number = nullptr;
    eng::Image* hole[2] = {};
    eng::Image* board[5] = {};
    eng::Text* result = nullptr;
    eng::Text* outcome = nullptr;
};

// Lists the stored hands page by page, six at a time. The hands are loaded again at each opening,
// and Show refills the same fixed rows for the current page. A click leaves a copy of the hand in
// ReplayView::chosen and switches to the replay panel, which takes it when it opens.
class HistoryList : public eng::Component {
public:
    std::vector<HandRow> rows;
    eng::Text* empty = nullptr;
    eng::Text* page = nullptr;
    eng::Node* pager = nullptr;
    GenericPanel* replay = nullptr;

    void OnEnable() override {
        hands_ = HandHistory::Load();
        // The page is remembered between openings, but the list may be shorter now, so it is held
        // to the last page there is.
        page_ = std::min(page_, PageCount() - 1);
        Show();
    }

    void Turn(int by) {
        page_ = std::clamp(page_ + by, 0, PageCount() - 1);
        Show();
    }

    void Open(int row) {
        // Turns a row on screen into an index in the whole list: row 3 of page 2, both counted
        // from 0, is hand 15.
        const std::size_t i = static_cast<std::size_t>(page_ * kRowsPerPage + row);
        if (i >= hands_.size() || replay == nullptr) return;
        // This must come before the switch, because the replay reads the choice as it opens.
        ReplayView::chosen = hands_[i];
        node().GetComponent<GenericPanel>()->SwitchToPanel(replay);
    }

private:
    int PageCount() const {
        // Rounds up: 13 hands give (13 + 5) / 6 = 3 pages. An empty list still has one page, so
        // the highest page index does not go below 0.
        return std::max(1, (static_cast<int>(hands_.size()) + kRowsPerPage - 1) / kRowsPerPage);
    }

    void Show() {
        empty->node().SetActive(hands_.empty());
        // The arrows appear only when the hands do not fit on one page.
        pager->SetActive(hands_.size() > static_cast<std::size_t>(kRowsPerPage));
        page->SetText(std::to_string(page_ + 1) + "/" + std::to_string(PageCount()));
        for (int r = 0; r < kRowsPerPage; ++r) {
            HandRow& v = rows[static_cast<std::size_t>(r)];
            const std::size_t i = static_cast<std::size_t>(page_ * kRowsPerPage + r);
            v.row->SetActive(i < hands_.size());
            // A row past the end of the list is hidden and left unfilled, since there is no hand
            // to read.
            if (i >= hands_.size()) continue;
            const HandRecord& h = hands_[i];
            // The list tells each hand from the side of seat 0. The pointer is null if that seat
            // was not in the hand, and then no hole cards are shown and the result is 0.
            const HandRecord::Seat* me = h.SeatAt(0);
            bool folded = false;
            // The record's events are searched for a fold by seat 0, which decides the wording
            // below.
            for (const HandRecord::Event& e : h.events) folded |= e.seat == 0 && e.fold;
            v.number->SetText(Fill("TID_HISTORY_HAND", std::to_string(h.number)));
            for (int k = 0; k < 2; ++k)
                ShowCard(v.hole[k], me != nullptr ? me->cards[static_cast<std::size_t>(k)] : -1,
                         true);
            for (int c = 0; c < 5; ++c) {
                ShowCard(v.board[c],
                         c < static_cast<int>(h.board.size()) ? h.board[static_cast<std::size_t>(c)]
                                                              : -1,
                         true);
            }
            // The change in the stack over the whole hand, not the size of the pot: from 1000 to
            // 1040 reads +40. A loss brings its own minus sign, so only a gain needs one added.
            const int delta = me != nullptr ? me->endChips - me->startChips : 0;
            v.result->SetText((delta > 0 ? "+" : "") + std::to_string(delta));
            v.result->color = delta > 0 ? kTitleColor : kTextColor;
            // A fold is tested first, so a folded hand is called folded whatever its result.
            v.outcome->SetText(T(folded      ? "TID_HISTORY_FOLDED"
                                 : delta > 0 ? "TID_HISTORY_WON"
                                             : "TID_HISTORY_LOST"));
        }
    }

    std::vector<HandRecord> hands_;
    int page_ = 0;
};

}  // namespace

GenericPanel* BuildHistoryPanel(eng::Node& parent) {
    auto [panel, n, body] = MenuScreen(parent, "History", "TID_HISTORY");
    auto* list = n.AddComponent<HistoryList>();
    constexpr float kRowWidth = 1000;
    constexpr float kStep = 90;
    for (int r = 0; r < kRowsPerPage; ++r) {
        HandRow v;
        v.row = body->CreateChild(std::to_string(r));
        v.row->sizeDelta = {kRowWidth, 80};
        // Centres the rows on the body, moved up by 10: the first lies at -235 and the last at
        // 215.
        At(v.row, 0, kStep * (static_cast<float>(r) - (kRowsPerPage - 1) / 2.f) - 10);
        // The picture takes the pointer, so a click anywhere on the row's background counts and
        // not just one on the text.
        AddPicture(*v.row, "UI/bet_pill", eng::Color::Hex(0x00000040))->raycastTarget = true;
        // The handler captures the position on the page, not a hand; Open adds the current page
        // when the click comes.
        v.row->AddComponent<eng::Button>()->onClick.AddListener([list, r] {
            MenuRoot::Click();
            list->Open(r);
        });
        const float left = -kRowWidth / 2;
        v.number = PlainLabel(*v.row, "Number", "", kBodyFont, {170, 56});
        v.number->bold = true;
        v.number->alignment = eng::Align::Left;
        v.number->minFontSize = kSmallFont;
        // Positions are centres, so half the label's width of 170 is added to put its left edge 24
        // units inside the row.
        At(&v.number->node(), left + 24 + 85, 0);
        for (int k = 0; k < 2; ++k)
            v.hole[k] = CardImage(*v.row, "Hole" + std::to_string(k), {46, 64},
                                  left + 230 + 50.f * static_cast<float>(k), 0);
        for (int c = 0; c < 5; ++c)
            v.board[c] = CardImage(*v.row, "Board" + std::to_string(c), {46, 64},
                                   left + 360 + 50.f * static_cast<float>(c), 0);
        v.result = PlainLabel(*v.row, "Result", "", kBodyFont, {180, 56});
        v.result->bold = true;
        v.result->alignment = eng::Align::Right;
        // Minus half the label's width, so that the right-aligned numbers end 790 units from the
        // row's left edge.
        At(&v.result->node(), left + 790 - 90, 0);
        v.outcome = PlainLabel(*v.row, "Outcome", "", kBodyFont, {180, 56});
        v.outcome->alignment = eng::Align::Right;
        v.outcome->minFontSize = kSmallFont;
        At(&v.outcome->node(), kRowWidth / 2 - 24 - 90, 0);
        // Rows are stored in the order of their position. Show reads kRowsPerPage of them without
        // a check, so the list must be complete before it first opens.
        list->rows.push_back(v);
    }
    list->empty = Label(*body, "Empty", "TID_HISTORY_EMPTY", kBodyFont, {900, 120});
    list->empty->wrap = true;

    // The pages, at the right end of the top bar.
    eng::Node* pager = n.CreateChild("Pages");
    pager->Place({1, 0}, {1, 0}, {-12, 4}, {280, kIconButtonSize.y});
    // The pager hangs under the screen itself and not under the body, and Show hides it as one
    // node.
    list->pager = pager;
    IconButton(*pager, "Previous", "UI/arrow_left", [list] { list->Turn(-1); });
    pager->child("Previous")->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, kIconButtonSize);
    IconButton(*pager, "Next", "UI/arrow_right", [list] { list->Turn(1); });
    pager->child("Next")->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, kIconButtonSize);
    list->page = PlainLabel(*pager, "Page", "", kBodyFont, {100, 48});
    list->page->bold = true;

    // The replay is built beside this panel under the same parent. Until this pointer is set, Open
    // ignores clicks.
    list->replay = BuildReplayPanel(parent);
    return panel;
}

}  // namespace ui
