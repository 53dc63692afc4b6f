// Continue after a kill: the real game, playing on its own, is killed
// (SIGKILL) at random moments, many at once, and started again through the
// main screen's Continue. Every snapshot a kill leaves must be readable and
// continue the match it came from: the same settings, the chips of a closed
// table, the same bots in the same seats. Each snapshot is then continued
// here on the headless table, which must seat exactly that match and play it
// on to a valid end.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "campaign.h"
#include "engine/prefs.h"
#include "engine/raw_db.h"
#include "table/hand_history.h"
#include "table/match_driver.h"
#include "table/match_snapshot.h"
#include "table/player.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWorkers = 12;
constexpr int kDefaultKillsPerWorker = 9;
constexpr int kShortestLifeMs = 5;
constexpr int kLongestLifeMs = 400;
// Played to the end here (the others for a hand each, to keep the suite fast).
constexpr int kPlayedToTheEnd = 12;

// A stored value as text, read as the next start of the game would find it.
std::optional<std::string> Stored(const std::string& file, const char* key) {
    std::optional<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1;", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(q) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
}

struct Outcome {
    int kills = 0;
    int continued = 0;  // runs that continued a snapshot
    int ended = 0;      // matches that ended in the game (their snapshot removed)
    std::vector<MatchSnapshot> snapshots;
    std::vector<std::string> failures;
};

void Forget(const std::string& file, const char* key) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1;", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
            sqlite3_step(q);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
}

bool SameSettings(const MatchSnapshot& a, const MatchSnapshot& b) {
    return a.defaultGame == b.defaultGame && a.numPlayers == b.numPlayers &&
           a.startingChips == b.startingChips && a.bigBlind == b.bigBlind &&
           a.openTable == b.openTable && a.potLimit == b.potLimit && a.timeLimit == b.timeLimit &&
           a.aiBluff == b.aiBluff && a.aiAggro == b.aiAggro;
}

Outcome Campaign(int worker, unsigned seed, const fs::path& root) {
    Outcome o;
    std::mt19937 random(seed);
    const fs::path dir = root / ("worker" + std::to_string(worker));
    fs::create_directories(dir);
    const std::string file = (dir / "settings.db").string();
    {
        // A closed custom table, so a match's chips stay what they were.
        storetest::RawDb db(file);
        db.CreatePrefs();
        db.Put("TutorialCompleted", 0, "1");
        db.Put("NumPlayers", 0, std::to_string(3 + worker % 5));
        db.Put("StartingChips", 0, "4000");
        db.Put("BigBlind", 0, std::to_string(100 + 100 * (worker % 3)));
        db.Put("PotLimit", 0, std::to_string(worker % 2));
    }
    const std::string fresh = (dir / "fresh.txt").string();
    const std::string resume = (dir / "resume.txt").string();
    std::ofstream(fresh) << "3599 quit\n";
    std::ofstream(resume) << "1 tap-node Main/Continue\n3599 quit\n";
    const std::vector<std::string> game = {ACEHIGH_EXE,  "--headless", "--fast",
                                           "--autoplay", "--data-dir", dir.string()};
    std::vector<std::string> freshArgs = game;
    freshArgs.insert(freshArgs.end(), {"--scene", "Gameplay", "--custom-game", "--script", fresh});
    // Kills up to three times as late as a fresh match here takes to store its first snapshot.
    const int firstSnapshotMs = campaign::MsUntil(
        freshArgs, {}, [&] { return Stored(file, MatchSnapshot::kKey).has_value(); });
    Forget(file, MatchSnapshot::kKey);
    const int longestLifeMs = std::max(kLongestLifeMs, 3 * firstSnapshotMs);
    std::optional<MatchSnapshot> last;
    const int runs = campaign::KillsPerWorker(kWorkers, kDefaultKillsPerWorker);
    for (int run = 0; run < runs; ++run) {
        const std::string where =
            "worker " + std::to_string(worker) + " run " + std::to_string(run) + ": ";
        const bool cont = last.has_value();
        std::vector<std::string> args = freshArgs;
        if (cont) {
            args = game;
            args.insert(args.end(), {"--scene", "Menu", "--script", resume});
        }
        const int life =
            kShortestLifeMs +
            static_cast<int>(random() % static_cast<unsigned>(longestLifeMs - kShortestLifeMs));
        if (!campaign::KillAfter(args, {}, life)) {
            o.failures.push_back(where + "cannot start the game");
            return o;
        }
        ++o.kills;
        o.continued += cont ? 1 : 0;

        const std::optional<std::string> text = Stored(file, MatchSnapshot::kKey);
        if (!text) {
            // Killed between a match's end and the next one's first hand.
            if (last) ++o.ended;
            last.reset();
            continue;
        }
        std::string why;
        std::optional<MatchSnapshot> now = MatchSnapshot::Decode(*text, &why);
        if (!now) {
            o.failures.push_back(where + "killed after " + std::to_string(life) +
                                 " ms the snapshot cannot be read: " + why);
            last.reset();
            continue;
        }
        if (last && now->matchId == last->matchId) {
            // The continued match: as it was, a few hands on at most.
            if (!SameSettings(*now, *last))
                o.failures.push_back(where + "the continued match has other settings");
            if (now->TableChips() != last->TableChips()) {
                o.failures.push_back(where + std::to_string(now->TableChips()) +
                                     " chips on the table, " + std::to_string(last->TableChips()) +
                                     " before the kill");
            }
            if (now->handsDealt < last->handsDealt)
                o.failures.push_back(where + "the continued match went back in time");
            for (std::size_t i = 0; i < now->seats.size(); ++i) {
                const MatchSnapshot::Seat& a = now->seats[i];
                const MatchSnapshot::Seat& b = last->seats[i];
                if (a.inPlay && (!b.inPlay || a.name != b.name || a.bot != b.bot)) {
                    o.failures.push_back(where + "seat " + std::to_string(i) +
                                         " holds someone else");
                }
            }
        } else if (last) {
            // The match ended in the game (autoplay starts the next one).
            ++o.ended;
            if (now->handsDealt > 200)
                o.failures.push_back(where + "a new match that is already old");
        }
        o.snapshots.push_back(*now);
        last = std::move(now);
    }
    return o;
}

TEST(ResumeCampaign, EveryKilledMatchContinuesAsItWas) {
    const unsigned seed =
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
    std::printf("resume campaign seed %u\n", seed);
    const fs::path root =
        fs::temp_directory_path() / ("acehigh-resume-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::vector<Outcome> outcomes(kWorkers);
    campaign::RunInBatches(kWorkers, 1, [&](int w) {
        outcomes[static_cast<std::size_t>(w)] = Campaign(w, seed + static_cast<unsigned>(w), root);
    });
    fs::remove_all(root);

    int kills = 0, continued = 0, ended = 0;
    std::vector<MatchSnapshot> snapshots;
    for (const Outcome& o : outcomes) {
        kills += o.kills;
        continued += o.continued;
        ended += o.ended;
        snapshots.insert(snapshots.end(), o.snapshots.begin(), o.snapshots.end());
        for (const std::string& f : o.failures) ADD_FAILURE() << f;
    }
    std::printf("%d kills, %d of them in a continued match, %d snapshots, %d matches ended\n",
                kills, continued, static_cast<int>(snapshots.size()), ended);
    EXPECT_GE(kills, 100);
    EXPECT_GT(continued, kills / 2)
        << "the runs must mostly continue a match, or the campaign proves little";

    // Each snapshot continued on the table here: exactly its match, playing on.
    int played = 0;
    for (const MatchSnapshot& s : snapshots) {
        MatchConfig config;
        config.seed = static_cast<std::uint64_t>(played) + 1;
        config.resume = s;
        MatchDriver driver(config);
        bool seated = false;
        driver.onDealt = [&](MatchDriver& d) {
            if (seated) return;
            seated = true;
            EXPECT_EQ(d.tableChips(), s.TableChips());
            for (int i = 0; i < GameManager::kSeatCount; ++i) {
                EXPECT_EQ(d.seat(i).isActive(), s.seats[static_cast<std::size_t>(i)].inPlay);
            }
            EXPECT_EQ(GameManager::GetNumPlayers(), s.numPlayers);
            EXPECT_EQ(GameManager::GetBigBlind(), s.bigBlind);
            EXPECT_EQ(GameManager::GetPotLimit(), s.potLimit);
        };
        const bool toTheEnd = played < kPlayedToTheEnd;
        driver.Play(toTheEnd ? 5000 : 1);
        EXPECT_TRUE(seated);
        if (toTheEnd) {
            EXPECT_TRUE(driver.over()) << driver.handsEnded() << " hands played";
        }
        EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
        ++played;
    }
}

// A match after the tutorial on a settings file of its own (in a fresh
// folder), its changes held for holdMs before a frame writes them.
MatchConfig MatchOnFile(const std::string& file, int holdMs) {
    const fs::path dir = fs::path(file).parent_path();
    fs::remove_all(dir);
    fs::create_directories(dir);
    MatchConfig config;
    config.setUp = [file, holdMs](eng::HeadlessApp& app) {
        eng::SqliteStoreOptions options;
        options.holdMs = holdMs;
        app.engine().SetStore(std::make_unique<eng::SqliteStore>(file, options));
        eng::Prefs::SetInt("TutorialCompleted", 1);
        app.engine().LoadScene("Gameplay");
    };
    return config;
}

// What a kill would leave at any moment of a match, in process: after every
// frame the settings file holds every finished hand (its history, and the
// snapshot to continue at the hand in play) and never a part of the hand in
// play. Nothing but the save points writes here (the hold is far away), so
// the file is exactly the last save point.
TEST(SavePoints, AfterEveryFrameTheFileHoldsEveryFinishedHandAndNoPartOfTheNext) {
    const fs::path dir =
        fs::temp_directory_path() / ("acehigh-save-points-" + std::to_string(getpid()));
    const std::string file = (dir / "settings.db").string();
    MatchDriver driver(MatchOnFile(file, 3'600'000));
    int frames = 0, checked = 0;
    driver.afterFrame = [&](MatchDriver& d) {
        if (++frames % 3 != 0 && !d.over()) return;
        const std::optional<std::string> text = Stored(file, MatchSnapshot::kKey);
        const int recorded = std::stoi(Stored(file, HandHistory::kCountKey).value_or("0"));
        if (d.over()) {
            EXPECT_FALSE(text) << "the match's end is saved with it";
            EXPECT_EQ(recorded, d.gm().handsDealt());
            return;
        }
        if (d.gm().handsDealt() == 0) return;
        ASSERT_TRUE(text) << "frame " << frames;
        const std::optional<MatchSnapshot> s = MatchSnapshot::Decode(*text);
        ASSERT_TRUE(s) << "frame " << frames;
        // Continued from the file, the match resumes at the hand in play...
        EXPECT_EQ(s->handsDealt, d.gm().handsDealt() - 1) << "frame " << frames;
        // ...with the history of every hand before it and none of that one.
        EXPECT_EQ(recorded, s->handsDealt) << "frame " << frames;
        ++checked;
    };
    driver.Play(5000);
    EXPECT_TRUE(driver.over());
    EXPECT_GT(driver.handsEnded(), 5);
    EXPECT_GT(checked, driver.handsEnded());
    EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
    fs::remove_all(dir);
}

// The same with every other change written at the end of each frame (a
// player's pace, where the hold passes many times in a hand): a hand's
// counters still reach the file only with the next hand's snapshot, so a
// match continued at that snapshot never counts a part of a hand twice.
TEST(SavePoints, AHandsCountersReachTheFileOnlyWithTheNextHandsSnapshot) {
    const fs::path dir =
        fs::temp_directory_path() / ("acehigh-hand-counters-" + std::to_string(getpid()));
    const std::string file = (dir / "settings.db").string();
    const std::vector<std::string> counters = {
        "StatHandsPlayed", "StatHandsWon", "StatNumFolds", "StatNumBets",
        "StatNumAllIns",   "TotalGold",    "TotalLevel",   HandHistory::kCountKey};
    MatchDriver driver(MatchOnFile(file, 0));
    // The counters as each snapshot was saved, by the snapshot's hand count.
    std::map<int, std::vector<int>> atSnapshot;
    driver.onHandStart = [&](MatchDriver& d) {
        std::vector<int> now;
        for (const std::string& key : counters) now.push_back(eng::Prefs::GetInt(key, 0));
        atSnapshot[d.gm().handsDealt() - 1] = now;
    };
    int frames = 0, checked = 0;
    driver.afterFrame = [&](MatchDriver& d) {
        if (++frames % 3 != 0 || d.over()) return;
        const auto rows = storetest::RawDb(file).Rows();
        auto text = rows.find(MatchSnapshot::kKey);
        if (text == rows.end()) return;
        const std::optional<MatchSnapshot> s =
            MatchSnapshot::Decode(std::get<std::string>(text->second));
        ASSERT_TRUE(s);
        ASSERT_EQ(atSnapshot.count(s->handsDealt), 1u);
        const std::vector<int>& expected = atSnapshot[s->handsDealt];
        for (std::size_t i = 0; i < counters.size(); ++i) {
            auto it = rows.find(counters[i]);
            const long long inFile = it != rows.end() ? std::get<long long>(it->second) : 0;
            EXPECT_EQ(inFile, expected[i]) << counters[i] << " at hand " << s->handsDealt + 1;
        }
        ++checked;
    };
    driver.Play(5000);
    EXPECT_TRUE(driver.over());
    EXPECT_GT(checked, driver.handsEnded());
    EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
    fs::remove_all(dir);
}

}  // namespace
