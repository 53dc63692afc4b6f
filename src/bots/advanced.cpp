/*
 * Runs the match set-up screen: a clicked option is stored at once, then Refresh reads the stored
 * values back and redraws the highlights, so the store and not the widgets holds the state. Stakes
 * and blinds are kept only as levels until Play, where ApplyPresets turns them into chips and a
 * big blind before the table loads. The two slider components work the same way round trip: Show
 * moves the stored number onto the slider, and Change writes the slider's number to the store and
 * its label.
 */
#include "bots/advanced.h"

#include <algorithm>
#include <string>

#include "engine/prefs.h"
#include "lang/language_pack.h"
#include "table/game_manager.h"

using eng::Prefs;

namespace {

std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

}  // namespace

int Advanced::GetDifficultyLevel() {
    return Prefs::GetInt("DifficultyLevel", 2);
}
void Advanced::SetDifficultyLevel(int val) {
    Prefs::SetInt("DifficultyLevel", val);
}
int Advanced::GetBlindsLevel() {
    return Prefs::GetInt("BlindsLevel", 1);
}
void Advanced::SetBlindsLevel(int val) {
    Prefs::SetInt("BlindsLevel", val);
}

int Advanced::StakeLevel() {
    return MatchSettings::StoredStakeLevel();
}

// The chips must be stored first, because the big blind is worked out from the stored
// StartingChips. Stakes 2 with blinds 1 stores 10000, then 10000 / 50 = 200. With stakes outside
// the table, the blind is taken from whatever chips were stored before.
void Advanced::ApplyPresets() {
    const int stakes = Prefs::GetInt("DifficultyLevel", 2);
    if (stakes >= 0 && stakes < 5) Prefs::SetInt("StartingChips", kStakes[stakes].startingChips);
    const int blinds = Prefs::GetInt("BlindsLevel", 1);
    if (blinds >= 0 && blinds < 3) {
        Prefs::SetInt("BigBlind", Prefs::GetInt("StartingChips", 10000) / kBlindsDivisor[blinds]);
    }
}

// Works from the tables alone and neither reads nor writes the store, so the screen can preview
// blinds that Play has not yet applied: stakes 4 with blinds 2 gives 50000 / 20 = 2500.
int Advanced::PresetBigBlind(int stakesLevel, int blindsLevel) {
    if (stakesLevel < 0 || stakesLevel >= 5 || blindsLevel < 0 || blindsLevel >= 3) return 0;
    return kStakes[stakesLevel].startingChips / kBlindsDivisor[blindsLevel];
}

void Advanced::OnEnable() {
    GameManager::isDefaultGame = false;
    Refresh();
}

void Advanced::Refresh() {
    // The seat count the match will use: a stored value outside the table's
    // range lights its nearest button.
    SetButton(numPlayers,
              std::clamp(Prefs::GetInt("NumPlayers", 6), 2, GameManager::kSeatCount) - 2);
    // Unlike the seat count, this level is not clamped, so one outside the group lights no button.
    SetButton(stakes, GetDifficultyLevel());
    SetButton(blinds, GetBlindsLevel());
    SetButton(openTable, Prefs::GetInt("OpenTable", 0) == 1 ? 0 : 1);
    // Integer division undoes the i * 5 of SetTimeLimit; a stored 12 lights option 2.
    SetButton(timeLimit, Prefs::GetInt("TimeLimit", 0) / 5);
    SetButton(potLimit, Prefs::GetInt("PotLimit", 0) == 1 ? 0 : 1);
    const int level = GameManager::GetBotLevel();
    SetButton(botLevel, level);
    if (botLevelInfo != nullptr)
        botLevelInfo->SetText(T("TID_BOTLEVEL_INFO_" + std::to_string(level)));
    for (eng::Node* row : classicRows) {
        if (row != nullptr) row->SetActive(level == 0);
    }
    // At stakes outside the table the blinds keep the default stakes' figures.
    const int shownStakes =
        GetDifficultyLevel() >= 0 && GetDifficultyLevel() < 5 ? GetDifficultyLevel() : 2;
    // The index is the blinds level; at stakes 2 the first three texts read 100, 200 and 500.
    for (std::size_t i = 0; i < blindsText.size(); ++i) {
        if (blindsText[i] != nullptr) {
            blindsText[i]->SetText(
                std::to_string(PresetBigBlind(shownStakes, static_cast<int>(i))));
        }
    }
}

void Advanced::SetButton(eng::Node* root, int id) {
    if (root == nullptr) return;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        auto* b = root->child(i)->GetComponent<eng::Button>();
        // A child without a Button is passed over but still uses up its index, so option numbers
        // follow child positions.
        if (b == nullptr) continue;
        const eng::Color c =
            static_cast<int>(i) == id ? eng::Color::White() : eng::Color{1, 1, 1, 0};
        if (b->targetGraphic != nullptr) b->targetGraphic->color = c;
        b->colors.normal = c;
    }
}

void Advanced::SetNumPlayers(int i) {
    GameManager::SetNumPlayers(i + 2);
    Refresh();
}

// The preset's values must be stored before Show, which reads them back. Option 3 stores bluff
// 1250 and aggression 3200; the starting chips wait for Play.
void Advanced::SetStakes(int i) {
    SetDifficultyLevel(i);
    if (i >= 0 && i < 5) {
        GameManager::SetAIBluff(kStakes[i].aiBluff);
        GameManager::SetAIAggro(kStakes[i].aiAggro);
        if (bluffSlider != nullptr) bluffSlider->Show();
        if (aggroSlider != nullptr) aggroSlider->Show();
    }
    Refresh();
}

void Advanced::SetBlinds(int i) {
    SetBlindsLevel(i);
    Refresh();
}

void Advanced::SetOpenTable(int i) {
    GameManager::SetOpenTable(i == 0);
    Refresh();
}

void Advanced::SetTimeLimit(int i) {
    GameManager::SetTimeLimit(i * 5);
    Refresh();
}

void Advanced::SetPotLimit(int i) {
    GameManager::SetPotLimit(i == 0);
    Refresh();
}

void Advanced::SetBotLevel(int i) {
    GameManager::SetBotLevel(i);
    Refresh();
}

void Advanced::Play() {
    // What the sliders show is what the match plays by, even where the store
    // was changed behind them.
    if (bluffSlider != nullptr && bluffSlider->s != nullptr)
        bluffSlider->Change(bluffSlider->s->value());
    if (aggroSlider != nullptr && aggroSlider->s != nullptr)
        aggroSlider->Change(aggroSlider->s->value());
    ApplyPresets();
    // Comes last so that the chips, blind and bot values are stored before the table loads. An
    // empty std::function would throw if called, hence the test.
    if (loadTable) loadTable();
}

// The early return avoids dividing by zero on an empty range. From 0 to 2000, 1000 gives 5000 /
// 2000 = 2, while the maximum itself gives 5 and is clamped to 4.
int Advanced::SliderStep(int value, int min, int max) {
    if (max <= min) return 0;
    const int step = (value - min) * 5 / (max - min);
    return std::clamp(step, 0, 4);
}

std::string Advanced::SliderText(int value, int min, int max) {
    return T("TID_SCALE_" + std::to_string(SliderStep(value, min, max))) + "  <color=#c9d3e6ff>" +
           std::to_string(value) + "</color>";
}

namespace {

// The label of a slider at v, on its own range.
void ShowValue(eng::Text* t, const eng::Slider& s, int v) {
    if (t == nullptr) return;
    t->SetText(
        Advanced::SliderText(v, static_cast<int>(s.minValue()), static_cast<int>(s.maxValue())));
}

}  // namespace

void AIBluffSlider::Start() {
    Show();
}

void AIBluffSlider::Show() {
    if (s == nullptr) return;
    // Shown even when the stored value is where the slider already stands.
    s->SetValueWithoutNotify(static_cast<float>(GameManager::GetAIBluff()));
    // The slider was set without notifying, so Change is called by hand to write the label; it
    // also stores back the number the slider now holds.
    Change(s->value());
}

void AIBluffSlider::Change(float val) {
    const int v = static_cast<int>(val);
    GameManager::SetAIBluff(v);
    // The label needs the slider's range to pick its step, so without a slider the value is only
    // stored.
    if (s != nullptr) ShowValue(t, *s, v);
}

void AILevelSlider::Start() {
    Show();
}

void AILevelSlider::Show() {
    if (s == nullptr) return;
    // Shown even when the stored value is where the slider already stands.
    s->SetValueWithoutNotify(static_cast<float>(GameManager::GetAIAggro()));
    Change(s->value());
}

void AILevelSlider::Change(float val) {
    const int v = static_cast<int>(val);
    GameManager::SetAIAggro(v);
    if (s != nullptr) ShowValue(t, *s, v);
}
