#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Why the values of this session cannot reach the settings file right now.
// Each passes (space freed, the other program done), so writing is retried.
enum class SaveTrouble {
    None,
    DiskFull,  // the storage has no room left
    ReadOnly,  // the file or its folder cannot be written
    InUse,     // another program holds the file locked
    IoError,   // the file cannot be opened or written for another reason
    Refused,   // the system keeps no storage for the game (a browser in private mode)
};

// Typed key-value settings. Reading a key that holds another type, or none,
// gives the default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool HasKey(const std::string& key) = 0;
    virtual int GetInt(const std::string& key, int def) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes what this session changed, now. mayWait false never blocks on
    // another program's lock; true (pause and quit) waits for it and makes
    // every write of the session durable.
    virtual void Flush(bool mayWait) { (void)mayWait; }
    // The engine calls it at the end of every frame: writes (as Flush(false))
    // once a save point asked for it or the oldest change has waited long
    // enough, and otherwise lets the changes gather for one write.
    virtual void EndFrame() { Flush(false); }
    // The values written so far belong together (a hand was finished): the
    // end of this frame writes them.
    virtual void SavePoint() {}
    // While on, changes are held for the next save point: they belong to a
    // step (a hand) that is started again from its save point when the game
    // is stopped in the middle, so no flush, not even at pause or quit,
    // writes them before that save point. Returns the previous setting.
    virtual bool SetProvisional(bool on) { return std::exchange(provisionalOn_, on); }
    virtual SaveTrouble saveTrouble() const { return backingTrouble_; }
    // Writes that reached the file so far; a host that copies the file on
    // to storage of its own (the browser's) copies it when this moves.
    virtual long commits() const { return 0; }
    // Changes a flush would write now (held ones wait for their save point).
    virtual bool hasWritableChanges() const { return false; }
    // That host's own trouble keeping the file (storage refused or full):
    // reported as the store's while its own writes work.
    void SetBackingTrouble(SaveTrouble trouble) { backingTrouble_ = trouble; }

protected:
    bool provisionalOn_ = false;
    SaveTrouble backingTrouble_ = SaveTrouble::None;
};

// Kept in memory only (tests, and a game started without a data folder).
class MemoryStore : public SettingsStore {
public:
    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override {
        values_[key] = value;
    }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }

private:
    std::map<std::string, std::variant<int, float, std::string>> values_;
};

struct SqliteStoreOptions {
    // How long opening, and a flush at pause or quit, wait for another
    // program's lock. A frame's flush never waits; a lock counts as trouble
    // only once it has lasted this long.
    int busyTimeoutMs = 2000;
    // A failed frame flush is tried again after this long (pause and quit
    // always try).
    int retryIntervalMs = 500;
    // Longest a change waits in memory for a save point before the end of a
    // frame writes it anyway; 0 writes at the end of every frame that changed
    // something. A kill loses at most this much of what was not saved.
    int holdMs = 250;
    // The SQLite VFS to open the file with; empty for the default.
    std::string vfs;
    // The file is this program's alone (a browser page's storage): it is
    // opened exclusively from the start, its WAL index kept in memory.
    bool exclusive = false;
    // When set, every flush is appended there before its commit and again
    // after it, so crash tests can tell what was committed. Empty: taken
    // from the environment variable ACEHIGH_STORE_TRACE.
    std::string tracePath;
};

// One SQLite file (WAL journal) read whole at start-up. Every value of the
// session lives in memory on top of it: sets and deletes change memory at
// once, and a flush writes them to the file in one transaction, so a kill
// loses at most the changes not yet flushed and never a part of a flush.
// The end of a frame flushes at a save point (the table makes one when a hand
// is over, so a hand's writes cost one transaction) or once the oldest
// change has waited holdMs: a kill loses at most the hand in play, and no
// more than holdMs of anything else. That flush is not synced to the disk
// (cheap; a killed app keeps it, since the system still writes it out); the
// flush at pause and quit writes everything and syncs every commit of the
// session, so a phone that ends a paused app loses nothing.
//
// Opening tells a corrupt file (not a database, damaged, or a schema that is
// not ours) from trouble that passes. Only a corrupt file is moved aside
// (under a name that never replaces an earlier copy) for a fresh one. A full
// disk, a lock or a read-only file or folder keep the file: it is read as far
// as it can be (read-only if need be), and writing is retried at every flush
// until it works. A file that cannot be read at all (locked by another
// program) is never written in that session, since its values, being unknown,
// would be overwritten by defaults.
class SqliteStore : public SettingsStore {
public:
    explicit SqliteStore(std::string path, SqliteStoreOptions options = {});
    ~SqliteStore() override;  // NOLINT(bugprone-exception-escape): see the definition
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int value) override { Set(key, value); }
    void SetFloat(const std::string& key, float value) override { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Set(key, value); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush(bool mayWait) override;
    void EndFrame() override;
    void SavePoint() override;
    SaveTrouble saveTrouble() const override {
        return trouble_ != SaveTrouble::None ? trouble_ : backingTrouble_;
    }
    long commits() const override { return commits_; }

    // The file could not be read: this session keeps its values in memory only.
    bool inMemoryFallback() const { return detached_; }
    bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }
    bool hasWritableChanges() const override;
    const std::string& path() const { return path_; }
    // Where a corrupt file was moved, if one was.
    const std::string& movedAsideTo() const { return movedAside_; }

private:
    using Value = std::variant<int, float, std::string>;
    enum Kind { kInt = 0, kFloat = 1, kString = 2 };
    // Exclusive: read-write with the WAL index in memory (no -shm file).
    enum class Access { ReadWrite, Exclusive, ReadOnly, Immutable };
    // What opening found: the file is usable, corrupt, or in passing trouble.
    struct Verdict {
        bool ok = false;
        bool corrupt = false;
        SaveTrouble trouble = SaveTrouble::None;
        std::string what;
    };

    Verdict Open(Access access, bool load);
    // Read-write, exclusively when the disk has no room for the WAL index.
    Verdict OpenForWriting(bool load);
    Verdict Fail(int rc, const std::string& what);
    Verdict CheckSchema(Access access);
    Verdict Load();
    void Close();
    void MoveAside(const std::string& why);
    void Set(const std::string& key, Value v);
    // Notes a key's value before its first change in a provisional step.
    void Held(const std::string& key);
    // Notes when the oldest change not yet written was made.
    void Changed();
    bool Write();
    // Syncs every commit not yet synced (pause and quit).
    void MakeDurable();
    // Copies the WAL into the file, syncs both and cuts the WAL to nothing.
    int CutLog();
    void Trace(const std::string& text);
    void ReportTrouble(SaveTrouble trouble, const std::string& what);

    std::string path_;
    SqliteStoreOptions options_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    bool writable_ = false;
    bool detached_ = false;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;  // changed or deleted since the last flush
    // Keys changed in a provisional step since the last save point.
    struct Hold {
        std::optional<Value> before;  // what the file is to hold meanwhile
        bool written = false;         // the file holds it already
    };
    std::map<std::string, Hold> held_;
    bool clearAll_ = false;                                 // DeleteAll since the last flush
    bool saveAsked_ = false;                                // a save point since the last flush
    std::chrono::steady_clock::time_point changedSince_{};  // of the oldest unwritten change
    SaveTrouble trouble_ = SaveTrouble::None;
    std::chrono::steady_clock::time_point busySince_{};
    std::chrono::steady_clock::time_point retryAt_{};
    long flushes_ = 0;
    long commits_ = 0;
    bool unsynced_ = false;  // committed since the last sync
    int lastError_ = 0;      // of the last failed write
    int lastErrno_ = 0;      // the system's error behind it, if any
    int lockDelayMs_ = 0;    // the next retry's delay while another program holds the lock
    std::string lastMessage_;
    int traceFd_ = -1;
};

// a + b held at the int limits instead of wrapping: every counter that is
// read, added to and written back goes through it.
int SaturatingAdd(int a, int b);

}  // namespace eng
