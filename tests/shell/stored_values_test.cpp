// Every key the game reads, stored as a player's file could hold it: what the
// game makes of each value. Values no screen can store read as their default
// or are held within what the game can use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bots/advanced.h"
#include "engine/prefs.h"
#include "engine/raw_db.h"
#include "guide/tutorial.h"
#include "os/device.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "progress/achievement_manager.h"
#include "progress/avatar.h"
#include "progress/economy.h"
#include "progress/shop.h"
#include "progress/skin_manager.h"
#include "progress/stat_manager.h"
#include "scenes/progress_screens.h"
#include "shell/audio_manager.h"
#include "shell/splash.h"
#include "table/game_manager.h"

namespace {

namespace fs = std::filesystem;

// The stored forms tried for every key, in this order.
enum Form { kAbsent, kNegative, kZero, kHuge, k64Bit, kWrongType, kForms };
const char* const kFormNames[kForms] = {"absent", "negative", "0", "huge", "64-bit", "wrong type"};

enum class Type { Int, Float };

// The row each form stores (kind, SQL literal); none for absent.
std::pair<int, std::string> Row(Type type, Form form) {
    if (type == Type::Int) {
        switch (form) {
            case kNegative:
                return {0, "-5"};
            case kZero:
                return {0, "0"};
            case kHuge:
                return {0, "2147483647"};
            case k64Bit:
                return {0, "4294967297"};  // 2^32 + 1: its low 32 bits read 1
            default:
                return {2, "'7'"};
        }
    }
    switch (form) {
        case kNegative:
            return {1, "-5.0"};
        case kZero:
            return {1, "0.0"};
        case kHuge:
            return {1, "3.0e38"};
        case k64Bit:
            return {1, "1.0e300"};  // a double no float holds
        default:
            return {0, "7"};
    }
}

struct KeyCase {
    const char* key;
    Type type;
    std::function<std::string()> read;
    std::array<std::string, kForms> expected;
    // A family of keys: key followed by first .. first + family - 1, each
    // stored in the same form.
    int family = 0;
    int first = 0;
};

std::string I(int v) {
    return std::to_string(v);
}
std::string F(float v) {
    return std::to_string(v);
}
const std::string kMax = I(INT_MAX);

// The progress manager, as the game has it in every scene.
void WithAchievements() {
    if (AchievementManager::instance == nullptr)
        ui::BuildAchievementManager(eng::Engine::instance()->persistentRoot());
}

// An amount earned on top of the stored one, before and after.
KeyCase Earned(const char* key, std::function<int()> get, std::function<void()> earn, int gained) {
    return {key,
            Type::Int,
            [get, earn] {
                WithAchievements();
                const int before = get();
                earn();
                return I(before) + " " + I(get());
            },
            {"0 " + I(gained), "0 " + I(gained), "0 " + I(gained), kMax + " " + kMax,
             "0 " + I(gained), "0 " + I(gained)}};
}

std::array<std::string, kForms> Same(const std::string& v) {
    return {v, v, v, v, v, v};
}

// How many of the items 0 .. count - 1 are so.
int CountOf(int count, bool (*is)(int)) {
    int n = 0;
    for (int k = 0; k < count; ++k) n += is(k);
    return n;
}

// A chosen item: a number that names none reads as item 0.
KeyCase Item(const char* key, std::function<int()> get) {
    return {key, Type::Int, [get] { return I(get()); }, Same("0")};
}

// Items of a shop strip owned, item 0 always; only a stored 1 owns one more.
KeyCase Owned(const char* prefix, int count, bool (*owned)(int)) {
    return {prefix,    Type::Int, [count, owned] { return I(CountOf(count, owned)); },
            Same("1"), count - 1, 1};
}

// A counter: read as stored, a 64-bit or mistyped value as none.
KeyCase Counter(const char* key, std::function<int()> get) {
    return {key, Type::Int, [get] { return I(get()); }, {"0", "-5", "0", kMax, "0", "0"}};
}

std::vector<KeyCase> Cases() {
    using GM = GameManager;
    return {
        {"NumPlayers",
         Type::Int,
         [] { return I(GM::GetNumPlayers()); },
         {"6", "2", "2", "9", "6", "6"}},
        {"StartingChips",
         Type::Int,
         [] { return I(GM::GetStartingChips()); },
         {"10000", "10000", "10000", "100000000", "10000", "10000"}},
        // At most the stack (10000 here).
        {"BigBlind",
         Type::Int,
         [] { return I(GM::GetBigBlind()); },
         {"200", "200", "200", "10000", "200", "200"}},
        {"OpenTable",
         Type::Int,
         [] { return I(GM::GetOpenTable()); },
         {"0", "0", "0", "0", "0", "0"}},
        {"PotLimit",
         Type::Int,
         [] { return I(GM::GetPotLimit()); },
         {"0", "0", "0", "0", "0", "0"}},
        {"WinCheer", Type::Int, [] { return I(GM::IsWinCheer()); }, {"1", "0", "0", "0", "1", "1"}},
        {"TimeLimit",
         Type::Int,
         [] { return I(GM::GetTimeLimit()); },
         {"0", "0", "0", kMax, "0", "0"}},
        {"AIBluff",
         Type::Int,
         [] { return I(GM::GetAIBluff()); },
         {"1000", "-5", "0", kMax, "1000", "1000"}},
        {"AIAggro",
         Type::Int,
         [] { return I(GM::GetAIAggro()); },
         {"3000", "-5", "0", kMax, "3000", "3000"}},
        {"DifficultyLevel",
         Type::Int,
         [] { return I(Advanced::StakeLevel()); },
         {"2", "2", "0", "2", "2", "2"}},
        {"BlindsLevel",
         Type::Int,
         [] { return I(Advanced::GetBlindsLevel()); },
         {"1", "-5", "0", kMax, "1", "1"}},
        // On a German device: anything but a pack language is chosen again.
        {"Language",
         Type::Int,
         [] {
             const std::string chosen = I(Splash::ChooseLanguage());
             return chosen + "/" + I(eng::Prefs::GetInt("Language", -1));
         },
         {"2/2", "2/2", "0/0", "2/2", "2/2", "2/2"}},
        {"TutorialCompleted",
         Type::Int,
         [] { return I(Tutorial::IsTutorialOn()); },
         {"1", "0", "1", "0", "1", "1"}},
        // Each names a picture and centres a strip: none lies outside its list.
        Item("AvatarSkin", Avatar::GetAvatar),
        Item("DeckSkin", SkinManager::GetDeck),
        Item("BackSkin", SkinManager::GetBack),
        Item("TableSet", Shop::GetTable),
        Item("TableSkin", SkinManager::GetTable),
        Item("BGSkin", SkinManager::GetBG),
        Owned("UnlockedDeck", static_cast<int>(economy::kDecksCost.size()), Shop::DeckUnlocked),
        Owned("UnlockedBack", static_cast<int>(economy::kBacksCost.size()), Shop::BackUnlocked),
        Owned("UnlockedTable", static_cast<int>(economy::kTablesCost.size()), Shop::TableUnlocked),
        // Gold and level are never shown below 0, and what is earned on top of
        // the most there can be keeps it there.
        Earned(
            "TotalGold", Avatar::GetPlayerGold,
            [] { AchievementManager::CompleteAchievement(0, 0); }, economy::kAchiReward[0]),
        Earned(
            "TotalLevel", Avatar::GetPlayerLevel,
            [] {
                AchievementManager::CompleteAchievement(AchievementManager::Achi_WinRepetable, 3);
            },
            3),
        // Only a stored 1 completes an achievement: any other value leaves it
        // to be earned, and paid, once.
        {"Achievement", Type::Int,
         [] {
             WithAchievements();
             const int completed =
                 CountOf(AchievementManager::AchiCount, AchievementManager::IsCompleted);
             AchievementManager::CheckAchi(AchievementManager::Achi_ReachLevel0, INT_MAX);
             return I(completed) + " " + I(Avatar::GetPlayerGold());
         },
         Same("0 " + I(economy::kAchiReward[AchievementManager::Achi_ReachLevel0])),
         AchievementManager::AchiCount},
        Counter("StatHandsPlayed", StatManager::GetHandsPlayed),
        Counter("StatHandsWon", StatManager::GetHandsWon),
        Counter("StatShowdownsPlayed", StatManager::GetShowdownsPlayed),
        Counter("StatShowdownsWon", StatManager::GetShowdownsWon),
        Counter("StatNumFolds", StatManager::GetNumFolds),
        Counter("StatNumBets", StatManager::GetNumBets),
        Counter("StatNumAllIns", StatManager::GetNumAllIns),
        Counter("StatNumAllInWins", StatManager::GetNumAllInWins),
        Counter("StatHighestChipsTotal", StatManager::GetHighestChipsTotal),
        Counter("StatHighestChipsWon", StatManager::GetHighestChipsWon),
        // A class no hand has reads as none yet, so the next hand can be recorded.
        {"StatBestHandRank",
         Type::Int,
         [] { return I(StatManager::GetBestHandRank()); },
         {kMax, kMax, kMax, kMax, kMax, kMax}},
        {"StatTimeTotal",
         Type::Float,
         [] { return F(StatManager::GetTimeTotal()); },
         {F(0), F(-5), F(0), F(3.0e38f), F(0), F(0)}},
        {"StatTimeLongest",
         Type::Float,
         [] { return F(StatManager::GetTimeLongest()); },
         {F(0), F(-5), F(0), F(3.0e38f), F(0), F(0)}},
        {"MusicVolume",
         Type::Float,
         [] { return F(AudioManager::GetMusicVolume()); },
         {F(1), F(0), F(0), F(1), F(1), F(1)}},
        {"SoundVolume",
         Type::Float,
         [] { return F(AudioManager::GetSoundVolume()); },
         {F(1), F(0), F(0), F(1), F(1), F(1)}},
    };
}

TEST(StoredValues, EveryKeyTheGameReadsInEveryStoredForm) {
    const fs::path dir = fs::temp_directory_path() / ("acehigh-values-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::Device::SetLocale("de", "DE");
    eng::LogCapture quiet;
    int keys = 0;
    for (const KeyCase& c : Cases()) {
        keys += std::max(1, c.family);
        for (int f = 0; f < kForms; ++f) {
            SCOPED_TRACE(std::string(c.key) + " " + kFormNames[f]);
            const std::string file =
                (dir / (std::string(c.key) + "-" + std::to_string(f) + ".db")).string();
            {
                storetest::RawDb db(file);
                db.CreatePrefs();
                if (f != kAbsent) {
                    const auto [kind, literal] = Row(c.type, static_cast<Form>(f));
                    if (c.family == 0) db.Put(c.key, kind, literal);
                    for (int k = c.first; k < c.first + c.family; ++k)
                        db.Put(c.key + std::to_string(k), kind, literal);
                }
            }
            eng::HeadlessApp::Options o;
            o.storePath = file;
            eng::HeadlessApp app(o);
            GameManager::isDefaultGame = false;
            EXPECT_EQ(c.read(), c.expected[static_cast<std::size_t>(f)]);
            GameManager::isDefaultGame = true;
        }
    }
    std::printf("%d stored keys x %d forms read\n", keys, kForms);
    eng::Device::SetLocale("en", "");
    fs::remove_all(dir);
}

}  // namespace
