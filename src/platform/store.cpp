/*
 * Keeps settings in an SQLite table of key, kind and value, and offers them through Prefs, which
 * forwards to the running engine's store. The constructor settles the mode for the store's whole
 * life: the file as found, a fresh one after the broken one is moved aside, or a MemoryStore.
 * Single-key calls on the file share three statements prepared at opening and reset them around
 * each use. A value is read back only as the kind it was stored with; otherwise the caller gets
 * the default.
 */
#include "platform/store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine.h"
#include "platform/log.h"

namespace eng {

// get_if gives null when the key holds another type, so a value set as a float reads as the
// default here; it is neither converted nor an exception.
int MemoryStore::GetInt(const std::string& key, int def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : def;
}

float MemoryStore::GetFloat(const std::string& key, float def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : def;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : def;
}

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    if (Open()) return;
    // Unreadable: keep the old file for inspection and start afresh.
    Close();
    // Comes after Close, so this store no longer has the file or its journal open while they are
    // renamed.
    MoveAside();
    if (Open()) return;
    Close();
    Log("Settings store: cannot use " + path_ + ", keeping settings in memory for this run");
    fallback_ = std::make_unique<MemoryStore>();
}

SqliteStore::~SqliteStore() { Close(); }

// On false, db_ and some statements may be left set, as sqlite3_open_v2 usually hands back a
// handle even when it fails. The caller must therefore Close before it tries again or gives up.
bool SqliteStore::Open() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return false;
    }
    // Waits up to 2 seconds for a lock held by another connection before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // With WAL, synchronous=FULL syncs the journal at each commit, so a finished write is meant to
    // survive a power cut. The value column has no declared type, so each value keeps the type it
    // was bound with.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // Reading the table proves the file is a database we can use.
    if (sqlite3_exec(db_, "SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* check = nullptr;
    // quick_check answers with one row, "ok", when it finds nothing wrong, and with descriptions
    // of the problems otherwise. The && chain reads the column only once a row is there.
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    return ok && Prepare();
}

// The upsert replaces kind together with value, so a key first set as an int and then as a string
// keeps one row and changes type.
bool SqliteStore::Prepare() {
    return sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1;", -1, &get_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
                              -1, &set_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &del_, nullptr) == SQLITE_OK;
}

// Statements go before the connection, because sqlite3_close refuses to close while any is
// unfinalized. Finalizing null does nothing and the pointers are cleared, so this works after a
// half-finished Open and may be called repeatedly.
void SqliteStore::Close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(del_);
    get_ = set_ = del_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

// Names the old file after the current UTC time, to the second. If the rename fails, movedAside_
// is emptied and the journal files are left where they are, still beside their database.
void SqliteStore::MoveAside() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    movedAside_ = path_ + ".corrupt-" + stamp;
    if (std::rename(path_.c_str(), movedAside_.c_str()) != 0) {
        Log("Settings store: " + path_ + " is unreadable and could not be moved aside");
        movedAside_.clear();
        return;
    }
    // A journal left beside a broken file belongs to it, not to the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path_ + suffix;
        // The suffix is added to the new name so that the journal still matches the moved
        // database. One that cannot be renamed is removed; when there is none, both calls fail
        // without effect.
        if (std::rename(side.c_str(), (movedAside_ + suffix).c_str()) != 0) std::remove(side.c_str());
    }
    Log("Settings store: " + path_ + " was unreadable; moved it to " + movedAside_ + " and started with defaults");
}

// sqlite3_errmsg describes the connection's latest call, so this has to run before another call on
// db_ replaces the message.
void SqliteStore::Fail(const char* what) {
    Log(std::string("Settings store: ") + what + " failed: " + sqlite3_errmsg(db_));
}

// A missing key, a value of another kind and a read error all return false and leave out
// untouched; only the error is logged.
bool SqliteStore::Get(const std::string& key, Kind kind, std::variant<int, float, std::string>& out) {
    sqlite3_reset(get_);
    // SQLITE_TRANSIENT makes SQLite copy the key. Bindings outlast a reset, so without the copy
    // the statement would keep a pointer into the caller's string.
    sqlite3_bind_text(get_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get_);
    bool found = false;
    if (rc == SQLITE_ROW && sqlite3_column_int(get_, 0) == kind) {
        found = true;
        switch (kind) {
            case kInt: out = sqlite3_column_int(get_, 1); break;
            case kFloat: out = static_cast<float>(sqlite3_column_double(get_, 1)); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
                // The byte count is asked for after the text, since fetching the text may convert
                // the value. The text is copied here because SQLite's pointer is no longer valid
                // after the reset below.
                out = std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(get_, 1)));
                break;
            }
        }
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail("reading");
    }
    // A statement left on its row would keep the read transaction open and hold back WAL
    // checkpoints.
    sqlite3_reset(get_);
    return found;
}

// v must hold the type that kind names, or std::get throws. With no transaction opened around it,
// each write commits by itself. A failure is logged and not returned to the caller.
void SqliteStore::Set(const std::string& key, Kind kind, const std::variant<int, float, std::string>& v) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(set_, 2, kind);
    switch (kind) {
        case kInt: sqlite3_bind_int(set_, 3, std::get<int>(v)); break;
        case kFloat: sqlite3_bind_double(set_, 3, std::get<float>(v)); break;
        case kString: {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(set_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    if (sqlite3_step(set_) != SQLITE_DONE) Fail("writing");
    sqlite3_reset(set_);
}

// True for a key of whatever kind, so HasKey can be true while GetInt still returns the default
// because the key holds a string.
bool SqliteStore::HasKey(const std::string& key) {
    if (fallback_) return fallback_->HasKey(key);
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool has = sqlite3_step(get_) == SQLITE_ROW;
    sqlite3_reset(get_);
    return has;
}

// fallback_ is tested first, here and in the other accessors, because db_ and the statements are
// null once it is in use.
int SqliteStore::GetInt(const std::string& key, int def) {
    if (fallback_) return fallback_->GetInt(key, def);
    std::variant<int, float, std::string> v;
    return Get(key, kInt, v) ? std::get<int>(v) : def;
}

float SqliteStore::GetFloat(const std::string& key, float def) {
    if (fallback_) return fallback_->GetFloat(key, def);
    std::variant<int, float, std::string> v;
    return Get(key, kFloat, v) ? std::get<float>(v) : def;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& def) {
    if (fallback_) return fallback_->GetString(key, def);
    std::variant<int, float, std::string> v;
    return Get(key, kString, v) ? std::get<std::string>(v) : def;
}

void SqliteStore::SetInt(const std::string& key, int value) {
    if (fallback_) return fallback_->SetInt(key, value);
    Set(key, kInt, value);
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    if (fallback_) return fallback_->SetFloat(key, value);
    Set(key, kFloat, value);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    if (fallback_) return fallback_->SetString(key, value);
    Set(key, kString, value);
}

void SqliteStore::DeleteKey(const std::string& key) {
    if (fallback_) return fallback_->DeleteKey(key);
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it is not logged as a failure.
    if (sqlite3_step(del_) != SQLITE_DONE) Fail("deleting");
    sqlite3_reset(del_);
}

void SqliteStore::DeleteAll() {
    if (fallback_) return fallback_->DeleteAll();
    if (sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr) != SQLITE_OK) Fail("clearing");
}

namespace {

// Looked up on each call and not kept, so Prefs follows whichever engine is current. With no
// engine or no store, reads give the default and writes do nothing.
SettingsStore* Current() {
    Engine* e = Engine::instance();
    return e != nullptr ? e->store() : nullptr;
}

}  // namespace

bool Prefs::HasKey(const std::string& key) {
    SettingsStore* s = Current();
    return s != nullptr && s->HasKey(key);
}
int Prefs::GetInt(const std::string& key, int def) {
    SettingsStore* s = Current();
    return s != nullptr ? s->GetInt(key, def) : def;
}
float Prefs::GetFloat(const std::string& key, float def) {
    SettingsStore* s = Current();
    return s != nullptr ? s->GetFloat(key, def) : def;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    SettingsStore* s = Current();
    return s != nullptr ? s->GetString(key, def) : def;
}
void Prefs::SetInt(const std::string& key, int value) {
    if (SettingsStore* s = Current()) s->SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    if (SettingsStore* s = Current()) s->SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    if (SettingsStore* s = Current()) s->SetString(key, value);
}
void Prefs::DeleteKey(const std::string& key) {
    if (SettingsStore* s = Current()) s->DeleteKey(key);
}
void Prefs::DeleteAll() {
    if (SettingsStore* s = Current()) s->DeleteAll();
}

}  // namespace eng
