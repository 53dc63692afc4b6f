/*
 * Checks how settings are kept: values by type, their way from the session to an SQLite file, and
 * what survives when that file is corrupt, locked, read-only or on a full disk. A typical test
 * builds a store on a file in a fresh folder, changes values, then flushes or ends a frame and
 * looks at the file through a second, raw connection. Write errors are injected through static
 * state of a fault layer that a store has to be opened with. Later tests drive the store through
 * the engine and the global preferences, where save points, pause and quit decide when it writes.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/fault_vfs.h"
#include "engine/prefs.h"
#include "engine/raw_db.h"
#include "os/headless/headless.h"
#include "os/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using storetest::FaultScope;
using storetest::FaultVfs;
using storetest::RawDb;

struct StoreFile : ::testing::Test {
    fs::path dir;
    std::string file;
    FaultScope faults;
    void SetUp() override {
        // Process id and test name keep test programs running side by side out of each other's
        // folders; whatever an earlier run left under the same name is removed first.
        dir = fs::temp_directory_path() /
              ("acehigh-store-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.db").string();
    }
    void TearDown() override {
        // A test may leave the folder without write permission, and then its entries could not be
        // removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // A settings file as an earlier run left it.
    void Seed(bool wal = true) {
        RawDb db(file);
        db.CreatePrefs(wal);
        // The number is the kind of the value, 0 for an int, 1 for a float and 2 for a string, and
        // the last argument is SQL text, so a string brings its own quotes.
        db.Put("TotalGold", 0, "250");
        db.Put("PlayerName", 2, "'Ana'");
    }
    // Options for the failure tests: no hold and no pause between retries, so a flush can try
    // again right after a failed one. Naming the fault layer is what lets FaultVfs::writeError
    // reach the store.
    static SqliteStoreOptions Quick() {
        SqliteStoreOptions o;
        o.busyTimeoutMs = 100;
        o.retryIntervalMs = 0;
        o.holdMs = 0;  // the end of every frame writes
        o.vfs = FaultVfs::kName;
        return o;
    }
    std::vector<std::string> CopiesAside() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // A WAL file moved along with its database has a name of its own; leaving it out makes
            // one moved database count once.
            if (name.find(".corrupt-") != std::string::npos &&
                name.find("-wal") == std::string::npos)
                out.push_back(name);
        }
        return out;
    }
};

// A missing or unreadable file gives an empty string, just as an empty one does.
std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Run against both stores, so they have to agree on types and defaults. It ends with DeleteAll,
// which lets the same store go through it twice.
void CheckTyped(SettingsStore& s) {
    s.SetInt("TotalGold", 250);
    s.SetFloat("MusicVolume", 0.25f);
    s.SetString("PlayerName", "Zoë");
    EXPECT_TRUE(s.HasKey("TotalGold"));
    EXPECT_FALSE(s.HasKey("Nope"));
    EXPECT_EQ(s.GetInt("TotalGold", 0), 250);
    EXPECT_FLOAT_EQ(s.GetFloat("MusicVolume", 1), 0.25f);
    EXPECT_EQ(s.GetString("PlayerName", ""), "Zoë");
    // Another type than stored, or no key: the default.
    EXPECT_EQ(s.GetInt("MusicVolume", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("PlayerName", 9), 9);
    EXPECT_EQ(s.GetString("TotalGold", "d"), "d");
    EXPECT_EQ(s.GetInt("Missing", 7), 7);
    s.SetString("TotalGold", "now a string");
    EXPECT_EQ(s.GetInt("TotalGold", 3), 3);
    s.DeleteKey("PlayerName");
    EXPECT_FALSE(s.HasKey("PlayerName"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("MusicVolume"));
}

TEST(MemoryStoreTest, TypedValuesAndDefaults) {
    MemoryStore s;
    CheckTyped(s);
}

TEST_F(StoreFile, TypedValuesAndDefaults) {
    SqliteStore s(file);
    ASSERT_FALSE(s.inMemoryFallback());
    CheckTyped(s);
    s.Flush(true);
    CheckTyped(s);
}

TEST_F(StoreFile, ValuesSurviveReopeningTheFile) {
    {
        // No flush is called here: the store's destructor at the end of the block writes the
        // changes. The quote and semicolons in the name must come back as plain data.
        SqliteStore s(file);
        s.SetInt("StatHandsWon", 42);
        s.SetString("PlayerName", "O'Brien; DROP TABLE prefs;--");
        s.SetFloat("MusicVolume", 0.3f);
    }
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("StatHandsWon", 0), 42);
    EXPECT_EQ(again.GetString("PlayerName", ""), "O'Brien; DROP TABLE prefs;--");
    EXPECT_FLOAT_EQ(again.GetFloat("MusicVolume", 0), 0.3f);
}

// A file that is the program's alone (the browser's storage): no WAL index
// on disk, every commit counted for the host that copies the file on, and
// the host's own trouble reported while the file itself is fine.
TEST_F(StoreFile, AnExclusiveFileKeepsItsIndexInMemoryAndCountsItsCommitsForTheHost) {
    SqliteStoreOptions o;
    o.exclusive = true;
    o.holdMs = 0;
    {
        SqliteStore s(file, o);
        ASSERT_FALSE(s.inMemoryFallback());
        const long before = s.commits();
        s.SetInt("TotalGold", 300);
        s.EndFrame();
        EXPECT_GT(s.commits(), before);
        EXPECT_FALSE(fs::exists(file + "-shm"));
        const long after = s.commits();
        s.EndFrame();  // nothing changed: nothing to copy
        EXPECT_EQ(s.commits(), after);

        s.SetBackingTrouble(SaveTrouble::Refused);
        EXPECT_EQ(s.saveTrouble(), SaveTrouble::Refused);
        s.SetBackingTrouble(SaveTrouble::None);
        EXPECT_EQ(s.saveTrouble(), SaveTrouble::None);
    }
    SqliteStore again(file, o);
    EXPECT_EQ(again.GetInt("TotalGold", 0), 300);
}

TEST_F(StoreFile, TheSessionsChangesReachTheFileAtAFlushInOneTransaction) {
    Seed();
    SqliteStoreOptions o;
    // The trace file records transactions as numbered begin and commit lines, which is how the
    // test can tell one transaction from two.
    o.tracePath = (dir / "trace").string();
    SqliteStore s(file, o);
    s.SetInt("TotalGold", 260);
    s.SetInt("TotalGold", 270);
    s.SetInt("StatNumFolds", 1);
    s.DeleteKey("PlayerName");
    // Reads see the session at once; the file only after the flush.
    EXPECT_EQ(s.GetInt("TotalGold", 0), 270);
    EXPECT_FALSE(s.HasKey("PlayerName"));
    EXPECT_TRUE(s.hasUnsavedChanges());
    EXPECT_EQ(RawDb(file).Int("TotalGold"), 250);
    s.Flush(false);
    EXPECT_FALSE(s.hasUnsavedChanges());
    RawDb raw(file);
    EXPECT_EQ(raw.Int("TotalGold"), 270);
    EXPECT_EQ(raw.Int("StatNumFolds"), 1);
    EXPECT_EQ(raw.Rows().count("PlayerName"), 0u);
    // An idle flush writes nothing.
    s.Flush(false);
    const std::string trace = Bytes(o.tracePath);
    EXPECT_EQ(trace.find("begin 2"), std::string::npos) << trace;
    // Shows that the trace was written at all; otherwise the missing second begin would prove
    // nothing.
    EXPECT_NE(trace.find("commit 1"), std::string::npos) << trace;
}

TEST_F(StoreFile, EachCorruptFileIsMovedAsideKeepingItsBytes) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& f) {
             // A fixed pattern rather than random bytes, so a failure repeats: 0, 239, 222 and so
             // on, which is not how an SQLite file begins.
             std::string b;
             for (int i = 0; i < 4096; ++i) b += static_cast<char>((i * 7919) & 0xff);
             WriteBytes(f, b);
         }},
        {"another program's database",
         [](const std::string& f) {
             // Sound as a database, yet without the prefs table, so it has to be kept as it is
             // rather than written into.
             RawDb(f).Exec("CREATE TABLE scores(x); INSERT INTO scores VALUES(1);");
         }},
        {"a prefs table of another shape",
         [](const std::string& f) { RawDb(f).Exec("CREATE TABLE prefs(a, b);"); }},
        {"a truncated database",
         [](const std::string& f) {
             {
                 RawDb db(f);
                 // Rollback mode keeps every page in the main file, and the page size only takes
                 // effect before the first table exists. With 300 rows of over 200 characters the
                 // file has well over 50 pages, so halving it cuts off pages the header still
                 // counts. The block closes the connection before that.
                 db.Exec("PRAGMA journal_mode=DELETE; PRAGMA page_size=1024;");
                 db.CreatePrefs(false);
                 for (int i = 0; i < 300; ++i)
                     db.Put("Key" + std::to_string(i), 2, "'" + std::string(200, 'x') + "'");
             }
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        // Read before the store opens, since opening is what moves the file.
        const std::string before = Bytes(file);
        LogCapture log;
        SqliteStore s(file);
        EXPECT_FALSE(s.inMemoryFallback());
        ASSERT_FALSE(s.movedAsideTo().empty());
        EXPECT_TRUE(Bytes(s.movedAsideTo()) == before) << "the copy differs from the file";
        EXPECT_TRUE(log.contains("moved it to"));
        EXPECT_EQ(s.saveTrouble(), SaveTrouble::None);
        s.SetInt("TotalGold", 9);
        s.Flush(true);
        EXPECT_EQ(RawDb(file).Int("TotalGold"), 9);
    }
}

TEST_F(StoreFile, TwoCorruptFilesMovedAsideInOneSecondKeepBothCopies) {
    std::string first, second;
    // Retried until both moves fall in the same second, the case that collided.
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteBytes(file, std::string(3000, 'A'));
        // The temporary store is gone at the end of the statement, which closes the new database
        // it made, so the next line can overwrite the file with other corrupt bytes.
        first = SqliteStore(file).movedAsideTo();
        WriteBytes(file, std::string(3000, 'B'));
        second = SqliteStore(file).movedAsideTo();
        // The text after the marker starts with the time of the move, and comparing its 15
        // characters tells whether both names share a second. Whatever follows them has to keep
        // the names apart.
        const std::size_t stamp = file.size() + std::string(".corrupt-").size();
        if (first.compare(stamp, 15, second, stamp, 15) == 0) break;
    }
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(Bytes(first), std::string(3000, 'A'));
    EXPECT_EQ(Bytes(second), std::string(3000, 'B'));
    EXPECT_EQ(CopiesAside().size(), 2u);
}

TEST_F(StoreFile, PassingTroubleAtOpeningNeverMovesAValidFileAside) {
    struct Case {
        const char* name;
        int writeError;
        bool exclusiveLock;  // another program holds the whole file
        SaveTrouble trouble;
        bool readable;
    };
    const Case cases[] = {
        {"full disk", SQLITE_FULL, false, SaveTrouble::DiskFull, true},
        {"write error", SQLITE_IOERR_WRITE, false, SaveTrouble::IoError, true},
        {"locked for longer than the busy timeout", 0, true, SaveTrouble::InUse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // An older file in rollback mode: opening it switches it to WAL, which writes.
        Seed(false);
        RawDb other(file);
        if (c.exclusiveLock) {
            ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"), SQLITE_OK)
                << other.error();
        }
        // Set after seeding, so the file itself is whole and the failures begin with the store's
        // opening. The locked case has 0 here, which injects no error.
        FaultVfs::writeError = c.writeError;
        LogCapture log;
        SqliteStore s(file, Quick());
        EXPECT_TRUE(s.movedAsideTo().empty());
        EXPECT_TRUE(CopiesAside().empty());
        EXPECT_EQ(s.saveTrouble(), c.trouble);
        // Where the lock bars even reading, the store falls back to memory and the stored 250
        // reads as the default 0.
        EXPECT_EQ(s.GetInt("TotalGold", 0), c.readable ? 250 : 0);
        EXPECT_EQ(s.inMemoryFallback(), !c.readable);
        s.SetInt("TotalGold", 300);
        s.Flush(true);
        EXPECT_EQ(s.GetInt("TotalGold", 0), 300);
        FaultVfs::writeError = 0;
        // In the cases without a lock there is no transaction to commit, and the error this gives
        // is ignored.
        other.Exec("COMMIT; PRAGMA locking_mode=NORMAL;");
        other.Exec("SELECT 1 FROM prefs;");  // lets the exclusive lock go
        s.Flush(true);
        RawDb after(file);
        EXPECT_EQ(after.Integrity(), "ok");
        // A readable file gets the session's value once writing works; an unread
        // one is never overwritten by a session that could not see its values.
        EXPECT_EQ(after.Int("TotalGold"), c.readable ? 300 : 250);
        // The fallback lasts for the whole session: with the lock gone, a store that never read
        // the file still does not write to it and goes on reporting the trouble.
        EXPECT_EQ(s.saveTrouble(), c.readable ? SaveTrouble::None : SaveTrouble::InUse);
    }
}

TEST_F(StoreFile, AFullDiskKeepsTheSessionAndSavesItWhenSpaceReturns) {
    Seed();
    SqliteStore s(file, Quick());
    ASSERT_EQ(s.saveTrouble(), SaveTrouble::None);
    FaultVfs::writeError = SQLITE_FULL;
    LogCapture log;
    s.SetInt("TotalGold", 400);
    s.Flush(false);
    // Proves that the flush really reached the failing write.
    EXPECT_GT(FaultVfs::failedWrites, 0);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::DiskFull);
    EXPECT_EQ(s.GetInt("TotalGold", 0), 400);
    s.SetInt("StatNumFolds", 3);
    s.Flush(false);
    s.Flush(true);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::DiskFull);
    {
        RawDb raw(file);
        EXPECT_EQ(raw.Integrity(), "ok");
        EXPECT_EQ(raw.Int("TotalGold"), 250);
    }
    EXPECT_EQ(log.lines().size(), 1u) << "one line when saving stops, not one a flush";
    FaultVfs::writeError = 0;
    s.Flush(false);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::None);
    EXPECT_TRUE(log.contains("works again"));
    RawDb raw(file);
    EXPECT_EQ(raw.Int("TotalGold"), 400);
    EXPECT_EQ(raw.Int("StatNumFolds"), 3);
}

TEST_F(StoreFile, ALockOutlastingTheBusyTimeoutIsTroubleUntilItGoes) {
    Seed();
    SqliteStore s(file, Quick());
    RawDb other(file);
    // The other connection holds the write lock with a row not yet committed. In WAL mode that
    // blocks writers but not readers.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('Other', 0, 1);"),
              SQLITE_OK);
    s.SetInt("TotalGold", 500);
    // A frame's flush does not wait, and a young lock is no trouble yet.
    s.Flush(false);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::None);
    EXPECT_TRUE(s.hasUnsavedChanges());
    // Pause waits the busy timeout, then reports it.
    s.Flush(true);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::InUse);
    EXPECT_EQ(s.GetInt("TotalGold", 0), 500);
    ASSERT_EQ(other.Exec("COMMIT;"), SQLITE_OK);
    s.Flush(false);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::None);
    RawDb raw(file);
    EXPECT_EQ(raw.Int("TotalGold"), 500);
    // The other program's row survives, so the store writes its own changed keys and not the table
    // as a whole.
    EXPECT_EQ(raw.Int("Other"), 1);
}

// Runs body in a child process without write access where the test says so:
// as root (for whom permissions do not count) the child becomes "nobody".
// body returns "" when all is well, else what went wrong.
std::string AsUnprivileged(const std::function<std::string()>& body) {
    // A failed EXPECT in the child would not count in the parent, so the outcome travels through a
    // pipe as text.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        // Groups go first, then the group id, then the user id, because a process that has given
        // up root may no longer change its groups. Setting real, effective and saved ids together
        // leaves no way back.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                               setresuid(65534, 65534, 65534) != 0)) {
            result = "cannot leave root";
        } else {
            LogCapture quiet;
            result = body();
        }
        const ssize_t n = write(fds[1], result.data(), result.size());
        (void)n;
        // Skips exit handlers and static destructors, which belong to the parent's run, and keeps
        // output buffered before the fork from being printed twice.
        _exit(0);
    }
    // The read loop ends only when no write end is open, so the parent must close its own copy.
    // Reading comes before waitpid, as a child blocked on a full pipe would never exit.
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // An empty result alone does not mean success: a child killed by a signal may have written
    // nothing either.
    if (!WIFEXITED(status)) return "the child crashed";
    return out;
}

TEST_F(StoreFile, AReadOnlyFileOrFolderIsReadAndTheSessionKeptInMemory) {
    struct Case {
        const char* name;
        fs::perms dirPerms;
        fs::perms filePerms;
    };
    const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // In the second case the file itself may be written, but SQLite cannot create its journal or
    // WAL files beside it, so saving fails all the same.
    const Case cases[] = {
        {"read-only file", fs::perms::all, r},
        {"read-only folder", rx,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the folder read-only, which would stop the cleanup.
        fs::permissions(dir, fs::perms::all);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Seed();
        fs::permissions(file, c.filePerms);
        fs::permissions(dir, c.dirPerms);
        const std::string f = file;
        const std::string problem = AsUnprivileged([f] {
            SqliteStoreOptions o;
            o.retryIntervalMs = 0;
            SqliteStore s(f, o);
            std::string bad;
            if (s.inMemoryFallback()) bad += "file not read; ";
            if (s.GetInt("TotalGold", 0) != 250) bad += "stored gold not read; ";
            if (s.saveTrouble() != SaveTrouble::ReadOnly)
                bad += "not reported read-only at opening; ";
            if (!s.movedAsideTo().empty()) bad += "moved aside; ";
            s.SetInt("TotalGold", 300);
            s.Flush(false);
            s.Flush(true);
            if (s.GetInt("TotalGold", 0) != 300) bad += "the session's value is lost; ";
            if (s.saveTrouble() != SaveTrouble::ReadOnly) bad += "writing not reported read-only; ";
            return bad;
        });
        EXPECT_EQ(problem, "");
        fs::permissions(dir, fs::perms::all);
        RawDb raw(file);
        EXPECT_EQ(raw.Integrity(), "ok");
        EXPECT_EQ(raw.Int("TotalGold"), 250);
        EXPECT_TRUE(CopiesAside().empty());
    }
}

TEST_F(StoreFile, AMissingFolderIsRetriedUntilItExists) {
    const fs::path sub = dir / "later";
    LogCapture log;
    SqliteStoreOptions o = Quick();
    SqliteStore s((sub / "settings.db").string(), o);
    EXPECT_NE(s.saveTrouble(), SaveTrouble::None);
    // Unlike a file that could not be read, a missing one holds no values a later write could
    // destroy, so the store keeps trying instead of staying in memory for good.
    EXPECT_FALSE(s.inMemoryFallback());
    s.SetInt("A", 1);
    s.Flush(true);
    EXPECT_EQ(s.GetInt("A", 0), 1);
    fs::create_directories(sub);
    s.Flush(false);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::None);
    EXPECT_EQ(RawDb((sub / "settings.db").string()).Int("A"), 1);
}

TEST_F(StoreFile, StoredValuesThisGameCannotHaveWrittenReadAsAbsent) {
    {
        RawDb db(file);
        db.CreatePrefs();
        db.Put("Int", 0, "7");
        db.Put("IntMax", 0, "2147483647");
        db.Put("IntMin", 0, "-2147483648");
        db.Put("Int64", 0, "4294967297");  // low 32 bits: 1
        db.Put("Int64Neg", 0, "-2147483649");
        db.Put("IntAsText", 0, "'12'");
        db.Put("IntAsReal", 0, "1.5");
        db.Put("Float", 1, "0.5");
        // A valid double, but far beyond the largest float of about 3.4e38.
        db.Put("FloatHuge", 1, "1e300");
        db.Put("FloatNull", 1, "NULL");
        db.Put("StringAsInt", 2, "5");
        db.Put("UnknownKind", 9, "5");
    }
    LogCapture log;
    SqliteStore s(file);
    EXPECT_EQ(s.GetInt("Int", 0), 7);
    EXPECT_EQ(s.GetInt("IntMax", 0), INT_MAX);
    EXPECT_EQ(s.GetInt("IntMin", 0), INT_MIN);
    EXPECT_FLOAT_EQ(s.GetFloat("Float", 0), 0.5f);
    // Each key is read as all three types, so a bad row cannot surface under another type than its
    // kind says.
    for (const char* key : {"Int64", "Int64Neg", "IntAsText", "IntAsReal", "FloatHuge", "FloatNull",
                            "StringAsInt", "UnknownKind"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(s.HasKey(key));
        EXPECT_EQ(s.GetInt(key, -5), -5);
        EXPECT_FLOAT_EQ(s.GetFloat(key, -5), -5);
        EXPECT_EQ(s.GetString(key, "d"), "d");
    }
    EXPECT_TRUE(log.contains("Int64"));
}

TEST(SaturatingAddTest, HoldsAtTheIntLimits) {
    EXPECT_EQ(SaturatingAdd(1, 2), 3);
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    // The true sum is INT_MAX + 4; adding the two as ints would overflow, which C++ leaves
    // undefined, so the limit has to be detected another way.
    EXPECT_EQ(SaturatingAdd(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(SaturatingAdd(-5, 1), -4);
}

TEST_F(StoreFile, TheEngineWritesAtASavePointAfterTheHoldAndAtPause) {
    HeadlessApp::Options o;
    o.storePath = file;
    HeadlessApp app(o);
    SqliteStoreOptions held;
    held.holdMs = 60'000;
    held.tracePath = (dir / "trace").string();
    // Replaces the store the app opened on the same file by one with a hold of a minute. The test
    // is over long before that, so any write seen comes from a save point, a pause or the quit.
    app.engine().SetStore(std::make_unique<SqliteStore>(file, held));
    // A hand's writes over several frames gather until its save point.
    Prefs::SetInt("TotalGold", 11);
    app.Frames(2);
    Prefs::SetString("MatchSnapshot", "hand 2");
    app.Frames(1);
    EXPECT_EQ(RawDb(file).Int("TotalGold"), std::nullopt);
    Prefs::SetInt("StatHandsWon", 1);
    Prefs::SavePoint();
    EXPECT_EQ(RawDb(file).Int("TotalGold"), std::nullopt) << "the end of the frame writes";
    Prefs::SetInt("StatNumFolds", 4);  // later in the same frame: the same transaction
    app.Frames(1);
    {
        RawDb raw(file);
        EXPECT_EQ(raw.Int("TotalGold"), 11);
        EXPECT_EQ(raw.Int("StatHandsWon"), 1);
        EXPECT_EQ(raw.Int("StatNumFolds"), 4);
    }
    EXPECT_EQ(Bytes(held.tracePath).find("begin 2"), std::string::npos) << "one transaction";
    // The next change waits again; a pause writes it at once.
    Prefs::SetInt("TotalGold", 12);
    app.Frames(3);
    EXPECT_EQ(RawDb(file).Int("TotalGold"), 11);
    // No frame runs between this call and the check, so the pause itself must write.
    app.engine().SendPause(true);
    EXPECT_EQ(RawDb(file).Int("TotalGold"), 12);
    // And so does quitting.
    Prefs::SetInt("TotalGold", 13);
    app.engine().RequestQuit();
    app.Frames(1);
    EXPECT_EQ(RawDb(file).Int("TotalGold"), 13);
    EXPECT_EQ(Prefs::GetSaveTrouble(), SaveTrouble::None);
}

TEST_F(StoreFile, AChangeWaitsNoLongerThanTheHold) {
    for (const int holdMs : {0, 5}) {
        SCOPED_TRACE(holdMs);
        fs::remove(file);
        SqliteStoreOptions o;
        o.holdMs = holdMs;
        SqliteStore s(file, o);
        // Stores 1 in the first round and 6 in the second, so a value left from the round before
        // cannot pass.
        s.SetInt("TotalGold", holdMs + 1);
        if (holdMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs + 1));
            // Changes since then do not make the oldest one wait longer.
            s.SetInt("StatNumFolds", 2);
        }
        s.EndFrame();
        EXPECT_FALSE(s.hasUnsavedChanges());
        EXPECT_EQ(RawDb(file).Int("TotalGold"), holdMs + 1);
    }
}

TEST_F(StoreFile, AFrameCommitsWithoutSyncingAndAPauseSyncsEveryCommit) {
    HeadlessApp app;
    app.engine().SetStore(std::make_unique<SqliteStore>(file, Quick()));
    Prefs::SetInt("TotalGold", 11);
    app.Frames(1);
    EXPECT_EQ(RawDb(file).Int("TotalGold"), 11);
    EXPECT_GT(FaultVfs::unsyncedFiles, 0) << "a frame's commit is left to the system's cache";
    Prefs::SetInt("StatNumFolds", 2);
    app.engine().SendPause(true);
    EXPECT_EQ(FaultVfs::unsyncedFiles, 0) << "after a pause a power cut loses nothing";
    EXPECT_EQ(RawDb(file).Int("StatNumFolds"), 2);
    // A pause with nothing new to write still syncs what frames committed.
    app.engine().SendPause(false);
    Prefs::SetInt("TotalGold", 12);
    app.Frames(1);
    EXPECT_GT(FaultVfs::unsyncedFiles, 0);
    app.engine().SendPause(true);
    EXPECT_EQ(FaultVfs::unsyncedFiles, 0);
}

TEST_F(StoreFile, AStepsHeldChangesReachTheFileOnlyWithItsSavePoint) {
    HeadlessApp::Options o;
    o.storePath = file;
    HeadlessApp app(o);
    SqliteStoreOptions quick;
    quick.holdMs = 0;
    app.engine().SetStore(std::make_unique<SqliteStore>(file, quick));
    // The state a replay would start from: snapshot and counter go to the file with the same save
    // point.
    Prefs::SetInt("StatNumFolds", 4);
    Prefs::SetString("MatchSnapshot", "hand 1");
    Prefs::SavePoint();
    app.Frames(1);
    {
        // The hand in play: its counters are held, other settings are not.
        Prefs::Provisional hand(true);
        // While the object above lives, changes and deletions are set aside: the session sees
        // them, but a frame's write passes them over until the next save point.
        Prefs::SetInt("StatNumFolds", 5);
        Prefs::SetInt("StatNumBets", 1);
        Prefs::DeleteKey("Achievement3");
    }
    Prefs::SetFloat("MusicVolume", 0.5f);
    app.Frames(2);
    {
        RawDb raw(file);
        EXPECT_EQ(raw.Int("StatNumFolds"), 4);
        EXPECT_EQ(raw.Int("StatNumBets"), std::nullopt);
        EXPECT_TRUE(raw.Rows().count("MusicVolume") != 0) << "settings are written as ever";
    }
    // Pause and quit leave the hand out: it is played again from its snapshot.
    app.engine().SendPause(true);
    EXPECT_EQ(RawDb(file).Int("StatNumFolds"), 4);
    app.engine().SendPause(false);
    // The next snapshot's save point writes them with it; a change made after
    // it in the same frame belongs to the next hand.
    Prefs::SetString("MatchSnapshot", "hand 2");
    Prefs::SavePoint();
    {
        Prefs::Provisional hand(true);
        // Set after the save point, so it is held for the one to come. The quit below finds no new
        // save point, which leaves 5 in the file against 6 in the session.
        Prefs::SetInt("StatNumFolds", 6);
    }
    app.Frames(1);
    {
        RawDb raw(file);
        EXPECT_EQ(raw.String("MatchSnapshot"), "hand 2");
        EXPECT_EQ(raw.Int("StatNumFolds"), 5);
        EXPECT_EQ(raw.Int("StatNumBets"), 1);
    }
    app.engine().RequestQuit();
    app.Frames(1);
    EXPECT_EQ(RawDb(file).Int("StatNumFolds"), 5);
    EXPECT_EQ(Prefs::GetInt("StatNumFolds"), 6) << "the game itself sees every change";
}

TEST_F(StoreFile, WhatIsNotARegularFileIsNeverOpenedNorReplaced) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"symbolic link",
         [this](const std::string& p) {
             // Once the database is closed its WAL content is merged into the main file, so
             // renaming that one file moves all of it.
             Seed();
             fs::rename(file, dir / "real.db");
             fs::create_symlink(dir / "real.db", p);
         }},
    };
    // The side file matters as much as the database, because SQLite in WAL mode opens the -wal
    // name by itself, whatever stands there.
    for (const char* suffix : {"", "-wal"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at settings.db" + suffix);
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::string at = file + suffix;
            c.make(at);
            // symlink_status looks at the link and not at its target, so a link swapped for a
            // regular file would be noticed.
            const auto kind = fs::symlink_status(at).type();
            LogCapture log;
            {
                SqliteStore s(file, Quick());
                EXPECT_TRUE(s.inMemoryFallback());
                s.SetInt("TotalGold", 9);
                s.Flush(true);
            }
            EXPECT_EQ(log.count("not a regular file; this session keeps its settings in memory"),
                      1u);
            EXPECT_EQ(fs::symlink_status(at).type(), kind) << "left as it was";
            if (fs::exists(dir / "real.db")) {
                EXPECT_EQ(RawDb((dir / "real.db").string()).Int("TotalGold"), 250);
            }
        }
    }
}

TEST_F(StoreFile, ALockThatStaysIsRetriedLessAndLessOftenUpToOnceASecond) {
    Seed();
    SqliteStoreOptions o = Quick();
    o.busyTimeoutMs = 50;
    o.tracePath = (dir / "trace").string();
    SqliteStore s(file, o);
    RawDb other(file);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE;"), SQLITE_OK);
    s.SetInt("TotalGold", 500);
    // A second and a bit of frames at 1 ms each against a lock that stays.
    const auto frames = [&s](std::chrono::milliseconds length, bool untilSaved) {
        const auto until = std::chrono::steady_clock::now() + length;
        while (std::chrono::steady_clock::now() < until &&
               !(untilSaved && !s.hasUnsavedChanges())) {
            s.EndFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // The waits add up to 16 + 32 + 64 + 128 + 256 + 512 = 1008 ms, so 1200 ms of frames sees the
    // whole doubling. No waiting flush is needed for the report: a lock that outlasts the busy
    // timeout of 50 ms counts as trouble by itself.
    frames(std::chrono::milliseconds(1200), false);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::InUse);
    const std::string trace = Bytes(o.tracePath);
    std::size_t attempts = 0;
    for (std::size_t at = trace.find("begin "); at != std::string::npos;
         at = trace.find("begin ", at + 1))
        ++attempts;
    // At once, then after 16, 32, ... 512 ms: eight, not one a frame.
    EXPECT_LE(attempts, 9u);
    EXPECT_GE(attempts, 5u) << "still retried";
    ASSERT_EQ(other.Exec("COMMIT;"), SQLITE_OK);
    // The next attempt may be up to a second away when the lock goes, so the frames run for at
    // most two and stop once the change is saved.
    frames(std::chrono::milliseconds(2000), true);
    EXPECT_EQ(s.saveTrouble(), SaveTrouble::None);
    EXPECT_EQ(RawDb(file).Int("TotalGold"), 500);
}

TEST(PrefsTest, WithoutAnEngineReadsGiveDefaultsAndWritesDoNothing) {
    // No app exists in this test, so the calls have no store to reach and a read must return the
    // default passed in.
    Prefs::SetInt("X", 3);
    EXPECT_EQ(Prefs::GetInt("X", 11), 11);
    EXPECT_FALSE(Prefs::HasKey("X"));
    EXPECT_EQ(Prefs::GetSaveTrouble(), SaveTrouble::None);
}

}  // namespace
}  // namespace eng
