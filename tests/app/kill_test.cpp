// The SIGKILL campaign: the real game, playing on its own (or choosing its
// language on a first start), is killed at random moments, many at once.
// After every kill the settings file must pass SQLite's integrity check and
// hold exactly what the game had committed: every flush the game traced as
// committed, plus all or nothing of the one in flight. And an app killed right
// after it was told it is paused (as a phone ends a paused app) keeps every
// value written before the pause.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "campaign.h"
#include "engine/prefs.h"
#include "engine/raw_db.h"
#include "os/headless/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWorkers = 10;
constexpr int kDefaultKillsPerWorker = 12;
constexpr int kShortestLifeMs = 5;
constexpr int kLongestLifeMs = 600;
// A first start chooses its language in its first moments; the frames hold it
// for a quarter second before writing it.
constexpr int kLongestFirstStartMs = 400;
constexpr int kGermanLanguage = 2;
// A game at its own pace sleeps between frames: most of its life it leaves
// its core to others.
constexpr int kGamesPerCore = 2;

// A stored row as the test compares it: kind and value in text.
using Rows = std::map<std::string, std::string>;

std::string Unhex(const std::string& h) {
    std::string out;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

// The rows of the file, opened as the next start of the game would open it.
// A kill before the file was made leaves none.
Rows ReadRows(const std::string& file, std::string& integrity) {
    Rows rows;
    integrity = "ok";
    if (!fs::exists(file)) return rows;
    storetest::RawDb db(file, SQLITE_OPEN_READWRITE);
    integrity = db.Integrity();
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT key, kind, value FROM prefs;", -1, &q, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(q) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
                const int kind = sqlite3_column_int(q, 1);
                std::string value;
                if (kind == 0)
                    value = "i " + std::to_string(sqlite3_column_int64(q, 2));
                else if (kind == 1)
                    value = "f " + std::to_string(sqlite3_column_double(q, 2));
                else
                    value = "s " +
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)));
                rows[key] = value;
            }
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(raw);
    return rows;
}

// One traced flush: its changes, and whether its commit was traced.
struct Flush {
    bool clear = false;
    std::vector<std::pair<std::string, std::string>> sets;  // value "" deletes
    bool committed = false;
    bool rolledBack = false;
};

std::vector<Flush> ReadTrace(const std::string& file) {
    std::vector<Flush> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string op;
        words >> op;
        if (op == "begin") {
            out.emplace_back();
        } else if (out.empty()) {
            continue;
        } else if (op == "commit") {
            out.back().committed = true;
        } else if (op == "rollback") {
            out.back().rolledBack = true;
        } else if (op == "clear") {
            out.back().clear = true;
        } else if (op == "del") {
            std::string key;
            words >> key;
            out.back().sets.emplace_back(Unhex(key), "");
        } else if (op == "set") {
            std::string key, kind, value;
            words >> key >> kind >> value;
            std::string text;
            if (kind == "i")
                text = "i " + value;
            else if (kind == "f")
                text =
                    "f " + std::to_string(static_cast<double>(std::strtof(value.c_str(), nullptr)));
            else
                text = "s " + Unhex(value);
            out.back().sets.emplace_back(Unhex(key), text);
        }
    }
    return out;
}

void Apply(Rows& rows, const Flush& f) {
    if (f.clear) rows.clear();
    for (const auto& [key, value] : f.sets) {
        if (value.empty())
            rows.erase(key);
        else
            rows[key] = value;
    }
}

std::string Describe(const Rows& rows) {
    std::string s;
    for (const auto& [k, v] : rows) s += k + "=" + v + " ";
    return s;
}

struct Outcome {
    int kills = 0;
    int flushesChecked = 0;
    int matchRuns = 0;
    int written = 0;  // of the match runs, those killed after the game had committed
    int inFlight = 0;
    int firstStarts = 0;
    int languagesStored = 0;  // first starts killed after their language was committed
    std::vector<std::string> failures;
};

// One worker: a data folder of its own, killed again and again, sometimes
// starting over as a first start.
Outcome Campaign(int worker, unsigned seed, const fs::path& root) {
    Outcome o;
    std::mt19937 random(seed);
    const fs::path dir = root / ("worker" + std::to_string(worker));
    fs::create_directories(dir);
    const std::string file = (dir / "settings.db").string();
    const std::string trace = (dir / "trace").string();
    const std::string script = (dir / "script.txt").string();
    std::ofstream(script) << "3599 quit\n";
    const std::vector<std::string> game = {ACEHIGH_EXE, "--headless", "--data-dir", dir.string()};
    std::vector<std::string> matchArgs = game;
    matchArgs.insert(matchArgs.end(), {"--scene", "Gameplay", "--autoplay", "--script", script});
    const std::vector<std::string> env = {"ACEHIGH_STORE_TRACE=" + trace, "LC_ALL=de_DE.UTF-8",
                                          "LANG=de_DE.UTF-8"};
    // Match runs are killed up to three times as late as a match here takes
    // to commit its first write; the file it leaves is not the campaign's.
    {
        storetest::RawDb db(file);
        db.CreatePrefs();
        db.Put("TutorialCompleted", 0, "1");
    }
    const int firstCommitMs = campaign::MsUntil(matchArgs, env, [&] {
        const std::vector<Flush> flushes = ReadTrace(trace);
        return std::any_of(flushes.begin(), flushes.end(),
                           [](const Flush& f) { return f.committed; });
    });
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix);
    const int longestMatchLifeMs = std::max(kLongestLifeMs, 3 * firstCommitMs);
    const int runs = campaign::KillsPerWorker(kWorkers, kDefaultKillsPerWorker);
    for (int run = 0; run < runs; ++run) {
        const std::string where =
            "worker " + std::to_string(worker) + " run " + std::to_string(run) + ": ";
        const bool firstStart = random() % 4 == 0;
        if (firstStart) {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix);
        } else if (fs::exists(file)) {
            // Its pages wait for a player's OK; the match is what writes.
            storetest::RawDb db(file);
            db.Exec(
                "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('TutorialCompleted', 0, "
                "1);");
        } else {
            storetest::RawDb db(file);
            db.CreatePrefs();
            db.Put("TutorialCompleted", 0, "1");
        }
        std::string integrity;
        const Rows before = ReadRows(file, integrity);
        fs::remove(trace);
        std::vector<std::string> args = matchArgs;
        if (firstStart) {
            args = game;
            args.insert(args.end(), {"--scene", "Startup", "--script", script});
        }
        const int longest = firstStart ? kLongestFirstStartMs : longestMatchLifeMs;
        const int life =
            kShortestLifeMs +
            static_cast<int>(random() % static_cast<unsigned>(longest - kShortestLifeMs));
        if (!campaign::KillAfter(args, env, life)) {
            o.failures.push_back(where + "cannot start the game");
            return o;
        }
        ++o.kills;

        const Rows after = ReadRows(file, integrity);
        if (integrity != "ok") o.failures.push_back(where + "integrity check: " + integrity);
        // Every committed flush is in the file; of the one in flight all or nothing.
        Rows committed = before;
        const std::vector<Flush> flushes = ReadTrace(trace);
        const Flush* inFlight = nullptr;
        for (const Flush& f : flushes) {
            if (f.committed) {
                Apply(committed, f);
                ++o.flushesChecked;
            } else if (!f.rolledBack) {
                inFlight = &f;
            }
        }
        if (!firstStart) {
            ++o.matchRuns;
            o.written += committed != before ? 1 : 0;
        }
        Rows withInFlight = committed;
        if (inFlight != nullptr) {
            Apply(withInFlight, *inFlight);
            ++o.inFlight;
        }
        if (after != committed && after != withInFlight) {
            o.failures.push_back(where + "killed after " + std::to_string(life) +
                                 " ms, the file holds " + Describe(after) + "\nbut committed was " +
                                 Describe(committed));
        }
        // A first start stores the device's language or nothing, never a stand-in.
        auto lang = after.find("Language");
        if (firstStart) {
            ++o.firstStarts;
            o.languagesStored += lang != after.end() ? 1 : 0;
        }
        if (lang != after.end() && lang->second != "i " + std::to_string(kGermanLanguage)) {
            o.failures.push_back(where + "Language is " + lang->second);
        }
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
                o.failures.push_back(where + "a file was moved aside: " + e.path().string());
            }
        }
        if (o.failures.size() > 5) break;
    }
    return o;
}

TEST(KillCampaign, NoKillLosesACommittedValueOrDamagesTheFile) {
    const unsigned seed =
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
    std::printf("kill campaign seed %u\n", seed);
    const fs::path root = fs::temp_directory_path() / ("acehigh-kills-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::vector<Outcome> outcomes(kWorkers);
    campaign::RunInBatches(kWorkers, kGamesPerCore, [&](int w) {
        outcomes[static_cast<std::size_t>(w)] = Campaign(w, seed + static_cast<unsigned>(w), root);
    });
    int kills = 0, matchRuns = 0, written = 0, flushes = 0, inFlight = 0, firstStarts = 0,
        languages = 0;
    for (const Outcome& o : outcomes) {
        kills += o.kills;
        flushes += o.flushesChecked;
        matchRuns += o.matchRuns;
        written += o.written;
        inFlight += o.inFlight;
        firstStarts += o.firstStarts;
        languages += o.languagesStored;
        for (const std::string& f : o.failures) ADD_FAILURE() << f;
    }
    std::printf(
        "%d kills: %d in a match, %d of those after the game had committed; %d committed flushes "
        "checked, %d kills during a flush; %d first starts, %d with their language stored\n",
        kills, matchRuns, written, flushes, inFlight, firstStarts, languages);
    EXPECT_GE(kills, 100);
    // Most matches had written before their kill: otherwise the campaign
    // proves little. A hand's writes are one commit, so kills count, not commits.
    EXPECT_GT(written, matchRuns / 2);
    fs::remove_all(root);
}

// Runs in a child: values written over some frames (which hold them, waiting
// for a save point) and in the frame of the pause, then the pause event; tells
// the parent and waits to be killed.
[[noreturn]] void WriteAndPause(const std::string& file, int values, int toParent) {
    {
        eng::HeadlessApp::Options options;
        options.storePath = file;
        eng::HeadlessApp app(options);
        for (int i = 0; i < values; ++i) {
            eng::Prefs::SetInt("Stat" + std::to_string(i), i * 7 + values);
            if (i % 3 == 0) app.Frames(1);
        }
        eng::Prefs::SetString("PlayerName", "Ana " + std::to_string(values));
        app.engine().SendPause(true);
        const char done = 'p';
        if (write(toParent, &done, 1) != 1) _exit(2);
        for (;;) pause();
    }
}

TEST(KillCampaign, AKillRightAfterAPauseKeepsEveryValueWrittenBeforeIt) {
    const fs::path root =
        fs::temp_directory_path() / ("acehigh-pause-kills-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (int round = 0; round < 12; ++round) {
        const fs::path dir = root / std::to_string(round);
        fs::create_directories(dir);
        const std::string file = (dir / "settings.db").string();
        const int values = 4 + round * 5;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteAndPause(file, values, fds[1]);
        }
        close(fds[1]);
        char got = 0;
        const bool paused = read(fds[0], &got, 1) == 1;
        kill(pid, SIGKILL);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(paused) << "round " << round << ": the child never reached its pause";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        std::string integrity;
        const Rows rows = ReadRows(file, integrity);
        EXPECT_EQ(integrity, "ok") << "round " << round;
        Rows expected;
        for (int i = 0; i < values; ++i)
            expected["Stat" + std::to_string(i)] = "i " + std::to_string(i * 7 + values);
        expected["PlayerName"] = "s Ana " + std::to_string(values);
        for (const auto& [key, value] : expected) {
            auto it = rows.find(key);
            EXPECT_TRUE(it != rows.end() && it->second == value)
                << "round " << round << ": " << key << " should be " << value << ", the file holds "
                << Describe(rows);
        }
    }
    fs::remove_all(root);
}

}  // namespace
