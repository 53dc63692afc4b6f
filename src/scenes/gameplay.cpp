#include "scenes/gameplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "bots/table_bots.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets.h"
#include "guide/hints.h"
#include "guide/hints_history.h"
#include "guide/tutorial.h"
#include "os/log.h"
#include "progress/skin_manager.h"
#include "progress/table_record.h"
#include "scenes/history_screens.h"
#include "scenes/services.h"
#include "scenes/table_panels.h"
#include "scenes/ui_kit.h"
#include "shell/audio_manager.h"
#include "shell/generic_panel.h"
#include "shell/menu_root.h"
#include "table/game_manager.h"
#include "table/player.h"
#include "tableui/card_object.h"
#include "tableui/help.h"
#include "tableui/hud.h"
#include "tableui/result.h"

namespace {

using eng::Vec2;

// The table is laid out on a 1280x720 stage centred in the canvas; the canvas
// only ever grows beyond that in one direction, so nothing leaves the screen.
constexpr Vec2 kStage{1280, 720};
constexpr Vec2 kCentre{640, 350};
// The seats sit on an oval a little below the cloth's middle, so the top
// seats stay clear of the hint bar.
constexpr Vec2 kSeatCentre{640, 360};
constexpr Vec2 kSeatRadius{500, 205};
constexpr Vec2 kFullTableRadius{540, 215};
constexpr Vec2 kBotCard{50, 70};
constexpr Vec2 kHumanCard{84, 118};
constexpr Vec2 kBoardCard{72, 101};

const eng::Color kGold = eng::Color::Hex(0xffd766ff);

// Turn order runs clockwise on screen from the human at the bottom; the seats
// in play are spread evenly round the oval (heads-up: the opponent opposite),
// the rest of the nine share the spacing of a full table.
Vec2 SeatCentre(int seat, int inPlay) {
    const int count = seat < inPlay ? inPlay : GameManager::kSeatCount;
    const float angle =
        (90.f + 360.f * static_cast<float>(seat) / static_cast<float>(count)) * 3.14159265f / 180.f;
    // Nine seats need a wider oval, or neighbours' plates and avatars meet.
    const Vec2 radius = count >= GameManager::kSeatCount ? kFullTableRadius : kSeatRadius;
    return {kSeatCentre.x + radius.x * std::cos(angle), kSeatCentre.y + radius.y * std::sin(angle)};
}

// Where things sit on the stage, to keep a seat's bet clear of them.
struct Area {
    Vec2 centre;
    Vec2 size;
    bool Meets(const Area& o, float margin) const {
        return std::abs(centre.x - o.centre.x) * 2 < size.x + o.size.x + 2 * margin &&
               std::abs(centre.y - o.centre.y) * 2 < size.y + o.size.y + 2 * margin;
    }
};

constexpr Vec2 kBetBox{130, 44};
// The human's bet sits this share of the way from the seat to the middle.
constexpr float kHumanBetShare = 0.42f;
constexpr Vec2 kPotAt{640, 302};
constexpr Vec2 kBoardAt{640, 405};
// The pot, the line of side pots under it and the board.
constexpr Area kMiddle[] = {
    {kPotAt, {200, 52}}, {{640, 341}, {700, 24}}, {kBoardAt, {5 * 84, 110}}};
// The action controls and bet shortcuts at the bottom corners, where a 16:9 screen has them
// closest to the table (a 4:3 one has them lower, a 21:9 one further out).
constexpr Area kControls[] = {{{1025, 670}, {510, 100}},
                              {{225, 670}, {450, 100}},
                              {{79, 576}, {146, 88}},
                              {{1201, 576}, {146, 88}}};

// Where a seat's parts sit around its centre: the seat is built from these,
// and the bets are placed clear of them. Each hole card's centre is
// firstCard + cardStep * index.
struct SeatShape {
    Area avatar;
    Area plate;
    Vec2 firstCard;
    float cardStep;
    Vec2 card;
    Area timeBar;  // the human's only
};
constexpr SeatShape kBotShape{
    {{-48, -22}, {80, 80}}, {{0, 44}, {190, 52}}, {30, -22}, 30, kBotCard, {}};
constexpr SeatShape kHumanShape{
    {{-170, -8}, {96, 96}}, {{0, 70}, {260, 52}}, {-50, -16}, 92, kHumanCard,
    {{0, 104}, {260, 16}}};
constexpr Vec2 kHumanCentre{640, 598};
// A bot's button sits left of its avatar, clear of the plate and the cards.
constexpr Area kBotDealer{{-114, -4}, {36, 36}};

// A seat's avatar, both cards and its name plate, at a seat's centre.
std::vector<Area> SeatParts(const SeatShape& shape, Vec2 c) {
    const Vec2 cards{shape.firstCard.x + shape.cardStep / 2, shape.firstCard.y};
    return {{c + shape.avatar.centre, shape.avatar.size},
            {c + cards, {shape.card.x + shape.cardStep, shape.card.y}},
            {c + shape.plate.centre, shape.plate.size}};
}
// A bot's parts, its dealer button with them.
std::vector<Area> BotParts(Vec2 c) {
    std::vector<Area> parts = SeatParts(kBotShape, c);
    parts.push_back({c + kBotDealer.centre, kBotDealer.size});
    return parts;
}
// The human's parts, time bar and bet.
std::vector<Area> HumanParts() {
    std::vector<Area> parts = SeatParts(kHumanShape, kHumanCentre);
    parts.push_back({kHumanCentre + kHumanShape.timeBar.centre, kHumanShape.timeBar.size});
    parts.push_back({kHumanCentre + (kSeatCentre - kHumanCentre) * kHumanBetShare, kBetBox});
    return parts;
}

// The spot for a bot's bet: as near its seat as it can be, toward the middle
// of the table first, clear of every seat in play, the bets placed before it,
// the pot and the board. Computed once per seat count; nine seats and a
// short table fit alike.
Vec2 BetSpot(int seat, int inPlay, const std::vector<Area>& taken) {
    const Vec2 centre = SeatCentre(seat, inPlay);
    std::vector<Area> blocked = taken;
    for (const Area& m : kMiddle) blocked.push_back(m);
    for (const Area& c : kControls) blocked.push_back(c);
    for (const Area& h : HumanParts()) blocked.push_back(h);
    for (int s = 1; s < inPlay; ++s) {
        for (const Area& a : BotParts(SeatCentre(s, inPlay))) blocked.push_back(a);
    }
    // Of the directions that point at the middle, the one whose first clear
    // spot is nearest, a straighter one counting as much nearer.
    const Vec2 toTable = kSeatCentre - centre;
    const float length = std::max(1.f, std::hypot(toTable.x, toTable.y));
    const Vec2 ahead{toTable.x / length, toTable.y / length};
    Vec2 best = toTable * 0.45f;
    float bestScore = std::numeric_limits<float>::max();
    for (int k = 0; k < 32; ++k) {
        const float a = 3.14159265f * static_cast<float>(k) / 16.f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const float straight = dir.x * ahead.x + dir.y * ahead.y;
        if (straight < 0.2f) continue;
        for (float reach = 40; reach <= 240; reach += 4) {
            const Area bet{centre + dir * reach, kBetBox};
            bool clear = bet.centre.y - kBetBox.y / 2 > 70;  // below the hint bar
            for (const Area& b : blocked) clear = clear && !bet.Meets(b, 2);
            if (!clear) continue;
            const float score = reach * (1.f + 10.f * (1.f - straight));
            if (score < bestScore) {
                bestScore = score;
                best = dir * reach;
            }
            break;
        }
    }
    return best;
}

// Every bot's bet spot (relative to its seat), the seats beside the middle
// of the table first: they have the least room, between their neighbours
// and the line of side pots.
std::vector<Vec2> BetSpots(int inPlay) {
    std::vector<int> order;
    for (int s = 1; s < GameManager::kSeatCount; ++s) order.push_back(s);
    std::stable_sort(order.begin(), order.end(), [inPlay](int a, int b) {
        return std::abs(SeatCentre(a, inPlay).y - kSeatCentre.y) <
               std::abs(SeatCentre(b, inPlay).y - kSeatCentre.y);
    });
    std::vector<Vec2> spots(GameManager::kSeatCount, Vec2{0, 0});
    std::vector<Area> taken;
    for (const int s : order) {
        spots[static_cast<std::size_t>(s)] = BetSpot(s, inPlay, taken);
        if (s < inPlay)
            taken.push_back({SeatCentre(s, inPlay) + spots[static_cast<std::size_t>(s)], kBetBox});
    }
    return spots;
}

eng::Node* Box(eng::Node& parent, const std::string& name, Vec2 centre, Vec2 size) {
    eng::Node* n = parent.CreateChild(name);
    n->Place({0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
    return n;
}

eng::Image* Picture(eng::Node& node, const std::string& path) {
    auto* img = node.AddComponent<eng::Image>();
    img->SetSprite(eng::Resources::Load(path));
    img->preserveAspect = true;
    return img;
}

// Text read during play: it may shrink to fit, never below 18 units (at
// 1280x720), the size a phone held sideways still shows readably.
constexpr int kReadable = 18;

eng::Text* Label(eng::Node& node, int size, bool bold = false) {
    auto* t = node.AddComponent<eng::Text>("", size);
    t->bold = bold;
    t->minFontSize = std::min(size, kReadable);
    t->outline = eng::Color::Hex(0x000000c0);
    return t;
}

CardObject* MakeCard(eng::Node& parent, const std::string& name, Vec2 centre, Vec2 size,
                     const eng::AudioClipRef& flip) {
    eng::Node* n = Box(parent, name, centre, size);
    auto* card = n->AddComponent<CardObject>();
    eng::Node* glow = Box(*n, "Glow", {0, 0}, {size.x * 1.22f, size.y * 1.18f});
    Picture(*glow, "UI/card_glow");
    eng::Node* face = Box(*n, "Face", {0, 0}, size);
    card->cardRenderer = face->AddComponent<eng::Image>();
    card->glow = glow;
    card->flipSound = flip;
    return card;
}

// The win overlay: rays spinning through their pictures behind the avatar.
eng::Animator* MakeWinOverlay(eng::Node& seat, Vec2 at, float avatarSize, eng::Image*& winAvatar) {
    eng::Node* win = Box(seat, "Win", at, {avatarSize * 1.7f, avatarSize * 1.7f});
    auto* animator = win->AddComponent<eng::Animator>();
    eng::Node* overlay = Box(*win, "Overlay", {0, 0}, win->sizeDelta);
    eng::Node* rays = Box(*overlay, "Rays", {0, 0}, win->sizeDelta);
    Picture(*rays, "UI/win_0");
    eng::Node* face = Box(*overlay, "Avatar", {0, 0}, {avatarSize, avatarSize});
    winAvatar = face->AddComponent<eng::Image>();
    overlay->SetActive(false);

    eng::Animator::State open{"win_open", 2.f, false, {}};
    open.tracks.push_back(
        {"Overlay", eng::Animator::Property::Active, {{0, 1}, {1.95f, 1}, {2.f, 0}}, {}});
    open.tracks.push_back({"Overlay/Rays",
                           eng::Animator::Property::Scale,
                           {{0, 0.2f}, {0.3f, 1.1f}, {2.f, 1.f}},
                           {}});
    open.tracks.push_back({"Overlay/Rays",
                           eng::Animator::Property::Alpha,
                           {{0, 0}, {0.2f, 1}, {1.6f, 1}, {2.f, 0}},
                           {}});
    open.tracks.push_back({"Overlay/Avatar",
                           eng::Animator::Property::Scale,
                           {{0, 1}, {0.25f, 1.3f}, {0.5f, 1.15f}},
                           {}});
    eng::Animator::Track spin{
        "Overlay/Rays", eng::Animator::Property::Frame, {{0, 0}, {2.f, 12.f}}, {}};
    for (int i = 0; i < 6; ++i)
        spin.frames.push_back(eng::Resources::Load("UI/win_" + std::to_string(i)));
    // Two turns through the six pictures.
    for (int i = 0; i < 6; ++i) spin.frames.push_back(spin.frames[static_cast<std::size_t>(i)]);
    open.tracks.push_back(std::move(spin));
    animator->AddState(std::move(open));
    return animator;
}

struct Sounds {
    eng::AudioClipRef card, shuffle, chips, win, check, bet, allIn, fold, flip;
};

Player* MakeSeat(eng::Node& seats, int index, int inPlay, const Sounds& s, Vec2 betSpot) {
    const bool human = index == 0;
    const SeatShape& shape = human ? kHumanShape : kBotShape;
    const Vec2 centre = human ? kHumanCentre : SeatCentre(index, inPlay);
    const Vec2 toTable = kSeatCentre - centre;
    eng::Node* node = Box(seats, std::to_string(index), centre - kStage * 0.5f, {240, 170});
    auto* p = node->AddComponent<Player>();

    // Chips in front of the seat, toward the middle of the table.
    const Vec2 betAt = human ? toTable * kHumanBetShare : betSpot;
    eng::Node* bet = Box(*node, "Bet", betAt, kBetBox);
    eng::Node* pill = Box(*bet, "Pill", {22, 0}, {96, 32});
    Picture(*pill, "UI/bet_pill");
    // The amount sits directly under "Bet", so the seat's bet container (the
    // label's parent) also hides the pill and the chip picture.
    eng::Node* betText = Box(*bet, "Amount", {22, 0}, {86, 28});
    p->betText = Label(*betText, 20, true);
    p->betImage = Picture(*Box(*bet, "Chips", {-38, 0}, {44, 44}), "Chips/0");

    const float avatarSize = shape.avatar.size.x;
    const Vec2 avatarAt = shape.avatar.centre;
    eng::Node* mark = Box(*node, "TurnMarker", avatarAt, {avatarSize * 1.45f, avatarSize * 1.45f});
    Picture(*mark, "UI/turn_marker");
    p->activeMark = mark;
    eng::Node* avatar = Box(*node, "Avatar", avatarAt, {avatarSize, avatarSize});
    p->avatar = avatar->AddComponent<eng::Image>();

    // Hole cards: the human's larger, beside the avatar; a bot's fanned at its side.
    eng::Node* cards = Box(*node, "Cards", {0, 0}, {240, 170});
    for (int c = 0; c < 2; ++c) {
        const Vec2 at = shape.firstCard + Vec2{shape.cardStep * static_cast<float>(c), 0};
        p->cards.push_back(MakeCard(*cards, std::to_string(c), at, shape.card, s.flip));
    }

    eng::Node* plate = Box(*node, "Nameplate", shape.plate.centre, shape.plate.size);
    Picture(*plate, "UI/nameplate")->preserveAspect = false;
    eng::Node* name = Box(*plate, "Name", {0, -12}, {human ? 240.f : 176.f, 24});
    p->nameText.push_back(Label(*name, human ? 22 : 19));
    eng::Node* chips = Box(*plate, "Chips", {0, 12}, {human ? 240.f : 176.f, 24});
    p->chipsText = Label(*chips, human ? 22 : 19, true);
    p->chipsText->color = kGold;

    const Vec2 buttonAt = human ? toTable * 0.2f + Vec2{150.f, 0} : kBotDealer.centre;
    eng::Node* dealerAt = Box(*node, "Dealer", buttonAt, kBotDealer.size);
    Picture(*dealerAt, "UI/dealer_button");
    p->dealerButton = dealerAt;

    // The last action, for a second, over the name plate: always on screen
    // and never over the cards or the board.
    const Vec2 plateSize = shape.plate.size;
    eng::Node* action = Box(*node, "Action", shape.plate.centre, plateSize);
    Picture(*action, "UI/nameplate")->preserveAspect = false;
    p->actionText = Label(*Box(*action, "Text", {0, 0}, plateSize - Vec2{16, 8}), 22, true);

    p->winAnimator = MakeWinOverlay(*node, avatarAt, avatarSize, p->winAvatar);

    if (human) {
        eng::Node* bar = Box(*node, "TimeBar", shape.timeBar.centre, shape.timeBar.size);
        Picture(*bar, "UI/timebar_back")->preserveAspect = false;
        eng::Node* fill = Box(*bar, "Fill", {0, 0}, shape.timeBar.size);
        p->timeBar = Picture(*fill, "UI/timebar_fill");
        p->timeBar->preserveAspect = false;
        p->timeBar->type = eng::Image::Type::Filled;
        p->timeBar->SetFill(0);
    }
    p->allInSound = s.allIn;
    p->checkSound = s.check;
    p->betSound = s.bet;
    p->foldSound = s.fold;
    return p;
}

}  // namespace

void BuildGameplayScene(eng::Node& root) {
    // A match opened directly still has its texts, sounds and achievements.
    EnsureServices();
    Sounds s;
    s.card = eng::Resources::LoadClip("sounds/card");
    s.shuffle = eng::Resources::LoadClip("sounds/shuffle");
    s.chips = eng::Resources::LoadClip("sounds/chips");
    s.win = eng::Resources::LoadClip("sounds/win");
    s.check = eng::Resources::LoadClip("sounds/check");
    s.bet = eng::Resources::LoadClip("sounds/bet");
    s.allIn = eng::Resources::LoadClip("sounds/allin");
    s.fold = eng::Resources::LoadClip("sounds/fold");
    s.flip = eng::Resources::LoadClip("sounds/flip");

    eng::Node* bg = root.CreateChild("BG");
    bg->Stretch();
    auto* bgImage = bg->AddComponent<eng::Image>();

    eng::Node* stage = root.CreateChild("Table");
    stage->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kStage);
    // Children of the stage are placed by their centre in stage coordinates.
    auto place = [&](const std::string& name, Vec2 centre, Vec2 size) {
        eng::Node* n = stage->CreateChild(name);
        n->Place({0, 0}, {0.5f, 0.5f}, centre, size);
        return n;
    };
    eng::Node* cloth = place("Cloth", kCentre, {1100, 500});
    auto* clothImage = cloth->AddComponent<eng::Image>();
    clothImage->preserveAspect = true;

    auto* skins = root.AddComponent<SkinManager>();
    skins->BG = bgImage;
    skins->Table = clothImage;
    for (int i = 0; i < 8; ++i)
        skins->Chips.push_back(eng::Resources::Load("Chips/" + std::to_string(i)));

    // The table's ports that live for the whole process: the bots' rule, the
    // pictures, the record of the human's play and the sounds.
    auto* gm = stage->AddComponent<GameManager>();
    auto* bots = stage->AddComponent<TableBots>();
    gm->brain = bots;
    gm->AddListener(*bots);
    gm->art = &ProfileArt::Shared();
    gm->resultBaseline = TableRecord::Baseline();
    gm->AddListener(TableRecord::Shared());
    gm->AddListener(TableSounds::Shared());
    gm->cardSound = s.card;
    gm->shuffleSound = s.shuffle;
    gm->potSound = s.chips;
    gm->winSound = s.win;

    eng::Node* board = place("Board", kBoardAt, kMiddle[2].size);
    for (int i = 0; i < 5; ++i) {
        gm->communityCards[i] =
            MakeCard(*board, std::to_string(i), {84.f * (static_cast<float>(i) - 2.f), 0},
                     kBoardCard, s.flip);
    }

    eng::Node* pot = place("Pot", kPotAt, kMiddle[0].size);
    Picture(*pot, "UI/pot_frame")->preserveAspect = false;
    gm->potImage = Picture(*Box(*pot, "Chips", {-72, 0}, {46, 46}), "Chips/0");
    gm->potText = Label(*Box(*pot, "Amount", {20, 0}, {130, 40}), 26, true);
    gm->potText->color = kGold;
    // Under the pot, while there is a side pot: the main pot and each side pot.
    gm->sidePotText =
        Label(*Box(*pot, "Layers", kMiddle[1].centre - kPotAt, kMiddle[1].size), 18, true);
    gm->sidePotText->minFontSize = 16;

    eng::Node* seats = place("Seats", {kStage.x / 2, kStage.y / 2}, kStage);
    const int inPlay = std::clamp(GameManager::GetNumPlayers(), 2, GameManager::kSeatCount);
    const std::vector<Vec2> bets = BetSpots(inPlay);
    for (int i = 0; i < GameManager::kSeatCount; ++i)
        gm->players.push_back(MakeSeat(*seats, i, inPlay, s, bets[static_cast<std::size_t>(i)]));

    // Everything the player touches lives on the table panel; while another
    // panel takes its place the table stands still (game time stops).
    GenericPanel* tablePanel = ui::ScreenPanel(root, "HUD");
    eng::Node& hud = tablePanel->node();

    eng::Node* hint = hud.CreateChild("Hint");
    hint->Place({0.5f, 0}, {0.5f, 0}, {0, 4}, ui::kHintBar);
    auto* hintBar = Picture(*hint, "UI/hint_bar");
    hintBar->preserveAspect = false;
    hintBar->raycastTarget = true;
    auto* hints = hint->AddComponent<Hints>();
    // Two lines when a sentence needs them, rather than a smaller size.
    hints->text = Label(*Box(*hint, "Text", {0, 0}, {736, 56}), 20);
    hints->text->wrap = true;
    hints->text->outline = eng::Color::Clear();
    gm->AddListener(*hints);

    HUD* controls = ui::BuildActionControls(hud);
    gm->seatInput = controls;
    ui::IconButton(hud, "PauseButton", "UI/icon_pause", nullptr);
    hud.child("PauseButton")->Place({0, 0}, {0, 0}, {12, 6}, ui::kIconButtonSize);
    ui::IconButton(hud, "HelpButton", "UI/icon_help", nullptr);
    hud.child("HelpButton")->Place({1, 0}, {1, 0}, {-12, 6}, ui::kIconButtonSize);

    // The hands played so far, from the pause screen; back there on the same hand.
    GenericPanel* handHistory = ui::BuildHistoryPanel(root);
    // Over the table their see-through veil would mix two tables: the menu's room behind them.
    for (const char* screen : {"History", "Replay"}) {
        if (eng::Node* n = root.child(screen)) ui::Background(*n)->SetSiblingIndex(0);
    }
    eng::Node* pause = ui::BuildPausePanel(root, nullptr, handHistory);
    Help* help = ui::BuildHelpPanel(root);
    HintsHistory* history = ui::BuildHintsHistoryPanel(root);
    Result* result = ui::BuildResultPanel(root);
    controls->ResultScreen = result;
    // The tutorial scripts the table and answers its pages' OK with the controls.
    Tutorial* tutorial = ui::BuildTutorialPanel(root, help->node().GetComponent<GenericPanel>());
    gm->script = tutorial;
    gm->AddListener(*tutorial);
    tutorial->call = [controls] { controls->CallButton(); };
    tutorial->raiseMin = [controls] { controls->RaiseMinButton(); };
    tutorial->fold = [controls] { controls->FoldButton(); };

    auto* pausePanel = pause->GetComponent<GenericPanel>();
    auto* helpPanel = help->node().GetComponent<GenericPanel>();
    auto* historyPanel = history->node().GetComponent<GenericPanel>();
    hud.child("PauseButton")
        ->GetComponent<eng::Button>()
        ->onClick.AddListener([tablePanel, pausePanel] { tablePanel->SwitchToPanel(pausePanel); });
    hud.child("HelpButton")
        ->GetComponent<eng::Button>()
        ->onClick.AddListener([tablePanel, helpPanel] { tablePanel->SwitchToPanel(helpPanel); });
    hint->AddComponent<eng::Button>()->onClick.AddListener([tablePanel, historyPanel] {
        MenuRoot::Click();
        tablePanel->SwitchToPanel(historyPanel);
    });
    // The back key (and losing focus) on the table pauses.
    tablePanel->BackEvent.AddListener(
        [tablePanel, pausePanel] { tablePanel->SwitchToPanel(pausePanel); });

    // First in the tree: the table panel must be current before the table's
    // start-up asks for the first tutorial page in the same frame.
    ui::AddMenuRoot(root, tablePanel)->node().SetSiblingIndex(0);
    ui::FadeOverlay(root);
}

void RegisterGameplayScene(eng::Engine& engine) {
    engine.RegisterScene("Gameplay", BuildGameplayScene);
}
