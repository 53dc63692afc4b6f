#include "os/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "os/files.h"
#include "os/log.h"

namespace eng {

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

namespace {

using Clock = std::chrono::steady_clock;

// A frame's commit is not synced: a killed app keeps it (the system still
// writes it out), a power cut may lose it; the flush at pause and quit syncs
// every commit (MakeDurable). The data is tens of KB, so the log is copied
// into the file every 100 pages (about twenty hands; each copy syncs twice)
// and cut back to 64 KB after a copy.
constexpr const char* kSetUp =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=100; "
    "PRAGMA journal_size_limit=65536;";

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The error of a failed step, with the system's errno where SQLite reports
// a failed read or write of its own: a -shm that cannot grow on a full disk
// is an I/O error to SQLite but a full disk to the player.
SaveTrouble Classify(int rc, int sysErrno = 0) {
    if (rc == SQLITE_IOERR_SHMSIZE || sysErrno == ENOSPC || sysErrno == EDQUOT)
        return SaveTrouble::DiskFull;
    if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN) {
        if (sysErrno == EROFS || sysErrno == EACCES || sysErrno == EPERM)
            return SaveTrouble::ReadOnly;
    }
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return SaveTrouble::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return SaveTrouble::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SaveTrouble::InUse;
        default:
            return SaveTrouble::IoError;
    }
}

const char* Describe(SaveTrouble t) {
    switch (t) {
        case SaveTrouble::None:
            return "none";
        case SaveTrouble::DiskFull:
            return "the disk is full";
        case SaveTrouble::ReadOnly:
            return "the file or its folder is read-only";
        case SaveTrouble::InUse:
            return "another program holds the file locked";
        case SaveTrouble::IoError:
            return "the file cannot be written";
        case SaveTrouble::Refused:
            return "the system keeps no storage for the game";
    }
    return "?";
}

// A path as the file name of an SQLite URI.
std::string UriPath(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file:";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Hex(const std::string& s) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// Below this much free room the log is copied into the file and cut to
// nothing after every commit: it must never take the room the file needs to
// grow into when the log is copied, or neither could be written again.
constexpr unsigned long long kLowRoomBytes = 1024 * 1024;

bool LowOnRoom(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    struct statvfs st {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    return static_cast<unsigned long long>(st.f_bavail) * st.f_frsize < kLowRoomBytes;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // No hard links on this file system: check, then rename.
    std::error_code ec;
    if (std::filesystem::exists(to, ec) || ec) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

SqliteStore::SqliteStore(std::string path, SqliteStoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    if (options_.tracePath.empty()) {
        if (const char* t = std::getenv("ACEHIGH_STORE_TRACE")) options_.tracePath = t;
    }
    std::string traceTrouble;
    if (!options_.tracePath.empty() && !IsReplaceableFile(options_.tracePath, &traceTrouble)) {
        Log("Settings store: no trace, " + options_.tracePath + " " + traceTrouble);
    } else if (!options_.tracePath.empty()) {
        traceFd_ = ::open(options_.tracePath.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    }

    // SQLite opens what the path names and the journals beside it: anything
    // but a regular file there is refused before it can hang or be written.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string at = path_ + suffix;
        std::error_code ec;
        std::string why;
        if (!std::filesystem::exists(std::filesystem::symlink_status(at, ec)) ||
            IsReplaceableFile(at, &why))
            continue;
        detached_ = true;
        trouble_ = SaveTrouble::IoError;
        Log("Settings store: " + at + " " + why + "; this session keeps its settings in memory");
        return;
    }

    Verdict v = OpenForWriting(true);
    if (v.corrupt) {
        Close();
        values_.clear();
        MoveAside(v.what);
        v = movedAside_.empty()
                ? Verdict{false, false, SaveTrouble::IoError, "the damaged file stays in the way"}
                : OpenForWriting(true);
        if (v.corrupt) v = {false, false, SaveTrouble::IoError, v.what};
        if (!v.ok) {
            // Nothing of the old file can be read, and no new file can be made.
            Close();
            values_.clear();
            trouble_ = v.trouble;
            Log("Settings store: cannot start a new " + path_ + " (" + v.what +
                "); keeping settings in memory");
            return;
        }
    }
    if (v.ok) {
        trouble_ = v.trouble;
        if (trouble_ != SaveTrouble::None) {
            Log(std::string("Settings store: ") + path_ +
                " opened read-only: " + Describe(trouble_));
        }
        return;
    }

    // Passing trouble: read what can be read and keep retrying the writes.
    trouble_ = v.trouble;
    const std::string why = v.what;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path_, ec) || ec;
    Verdict r = exists ? Open(Access::ReadOnly, true) : Verdict{};
    // The file alone, without its WAL index: where that index cannot be read
    // or made (a read-only folder, a disk too full for it).
    if (exists && !r.ok && !r.corrupt && r.trouble != SaveTrouble::InUse)
        r = Open(Access::Immutable, true);
    if (r.ok) {
        Log("Settings store: cannot write " + path_ + " (" + why +
            "); read it read-only, will retry writing");
        return;
    }
    Close();
    values_.clear();
    if (exists) {
        // Its values are unknown: writing defaults over them would lose them.
        detached_ = true;
        Log("Settings store: cannot read " + path_ + " (" + why +
            "); this session keeps its settings in memory");
    } else {
        Log("Settings store: cannot create " + path_ + " (" + why + "); will retry writing");
    }
}

SqliteStore::Verdict SqliteStore::OpenForWriting(bool load) {
    Verdict v = Open(options_.exclusive ? Access::Exclusive : Access::ReadWrite, load);
    // On a full disk the WAL index (the -shm file) may have no room: an
    // exclusive connection keeps that index in memory and needs no such file.
    if (!v.ok && !v.corrupt && v.trouble == SaveTrouble::DiskFull)
        v = Open(Access::Exclusive, load);
    return v;
}

// Only std::bad_alloc can leave Flush, and then the process ends anyway.
SqliteStore::~SqliteStore() {  // NOLINT(bugprone-exception-escape)
    // On a nearly full disk the last write may need the log's room.
    if (writable_ && db_ != nullptr && hasWritableChanges()) CutLog();
    Flush(true);
    Close();
    if (traceFd_ >= 0) ::close(traceFd_);
}

SqliteStore::Verdict SqliteStore::Fail(int rc, const std::string& what) {
    Verdict v;
    v.corrupt = IsCorruption(rc);
    v.trouble = Classify(rc, db_ != nullptr ? sqlite3_system_errno(db_) : 0);
    v.what = what + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return v;
}

SqliteStore::Verdict SqliteStore::Open(Access access, bool load) {
    Close();
    const bool writing = access == Access::ReadWrite || access == Access::Exclusive;
    int flags = writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    std::string name = path_;
    if (access == Access::Immutable) {
        // A read-only folder cannot hold the WAL index; this reads the file alone.
        name = UriPath(path_) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags,
                             options_.vfs.empty() ? nullptr : options_.vfs.c_str());
    if (rc != SQLITE_OK) return Fail(rc, "opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    if (access == Access::Exclusive) {
        // Before the first read, so the WAL index is never looked for on disk.
        rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "locking");
    }
    // Nothing is written before the file is known to be ours.
    Verdict v = CheckSchema(access);
    if (!v.ok) return v;
    if (writing && sqlite3_db_readonly(db_, "main") == 0) {
        rc = sqlite3_exec(db_, kSetUp, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "setting up");
    }
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    const bool healthy =
        rc == SQLITE_ROW && sqlite3_column_text(check, 0) != nullptr &&
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(rc, "checking");
    if (!healthy) return {false, true, SaveTrouble::IoError, "the integrity check failed"};
    if (load) {
        v = Load();
        if (!v.ok) return v;
    }
    if (writing && sqlite3_db_readonly(db_, "main") == 0) {
        rc = sqlite3_prepare_v2(
            db_,
            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
            -1, &set_, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &del_, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE;", -1, &begin_, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "COMMIT;", -1, &commit_, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "preparing");
        writable_ = true;
        return {true, false, SaveTrouble::None, {}};
    }
    return {true, false, SaveTrouble::ReadOnly, "opened read-only"};
}

SqliteStore::Verdict SqliteStore::CheckSchema(Access access) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table';", -1, &q,
                                nullptr);
    bool ours = false;
    bool others = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        const std::string table = n != nullptr ? n : "";
        if (table == "prefs")
            ours = true;
        else if (table.rfind("sqlite_", 0) != 0)
            others = true;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return Fail(rc, "reading the schema");
    if (ours) {
        // key (the primary key), kind and value.
        int columns = 0;
        rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs');", -1, &q,
                                nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
            const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            const std::string col = n != nullptr ? n : "";
            const int pk = sqlite3_column_int(q, 1);
            if ((col == "key" && pk == 1) || (col == "kind" && pk == 0) ||
                (col == "value" && pk == 0))
                ++columns;
            rc = SQLITE_OK;
        }
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) return Fail(rc, "reading the schema");
        if (columns != 3) return {false, true, SaveTrouble::IoError, "its prefs table is not ours"};
        return {true, false, SaveTrouble::None, {}};
    }
    if (others) return {false, true, SaveTrouble::IoError, "it holds another program's tables"};
    if (access != Access::ReadWrite && access != Access::Exclusive)
        return {true, false, SaveTrouble::None, {}};
    rc = sqlite3_exec(
        db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "creating the table");
    return {true, false, SaveTrouble::None, {}};
}

SqliteStore::Verdict SqliteStore::Load() {
    values_.clear();
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs;", -1, &q, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        if (k == nullptr) continue;
        const std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(q, 0)));
        const int kind = sqlite3_column_int(q, 1);
        const int type = sqlite3_column_type(q, 2);
        // A value this game cannot have written counts as absent.
        if (kind == kInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_column_int64(q, 2);
            if (i >= INT_MIN && i <= INT_MAX) {
                values_[key] = static_cast<int>(i);
                continue;
            }
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            const double d = sqlite3_column_double(q, 2);
            if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
                values_[key] = static_cast<float>(d);
                continue;
            }
        } else if (kind == kString && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
            values_[key] = std::string(text != nullptr ? text : "",
                                       static_cast<std::size_t>(sqlite3_column_bytes(q, 2)));
            continue;
        }
        Log("Settings store: stored " + key + " is not a value of its kind; reading it as absent");
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return Fail(rc, "reading");
    return {true, false, SaveTrouble::None, {}};
}

void SqliteStore::Close() {
    for (sqlite3_stmt* st : {set_, del_, begin_, commit_}) sqlite3_finalize(st);
    set_ = del_ = begin_ = commit_ = nullptr;
    writable_ = false;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::MoveAside(const std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path_ + ".corrupt-" + stamp;
    movedAside_.clear();
    // Several bad files within one second each keep their own copy.
    for (int n = 1; n < 1000 && movedAside_.empty(); ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(path_, target))
            movedAside_ = target;
        else if (errno != EEXIST && !std::filesystem::exists(target))
            break;
    }
    if (movedAside_.empty()) {
        Log("Settings store: " + path_ + " is unreadable (" + why +
            ") and could not be moved aside");
        return;
    }
    // A journal left beside a broken file belongs to it, not to the new one.
    if (!RenameNoReplace(path_ + "-wal", movedAside_ + "-wal"))
        std::remove((path_ + "-wal").c_str());
    std::remove((path_ + "-shm").c_str());
    Log("Settings store: " + path_ + " is unreadable (" + why + "); moved it to " + movedAside_ +
        " and started with defaults");
}

int SqliteStore::GetInt(const std::string& key, int def) {
    auto it = values_.find(key);
    const int* v = it != values_.end() ? std::get_if<int>(&it->second) : nullptr;
    return v != nullptr ? *v : def;
}

float SqliteStore::GetFloat(const std::string& key, float def) {
    auto it = values_.find(key);
    const float* v = it != values_.end() ? std::get_if<float>(&it->second) : nullptr;
    return v != nullptr ? *v : def;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    const std::string* v = it != values_.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return v != nullptr ? *v : def;
}

void SqliteStore::Changed() {
    if (!hasUnsavedChanges()) changedSince_ = Clock::now();
}

void SqliteStore::Held(const std::string& key) {
    if (!provisionalOn_ || held_.count(key) != 0) return;
    // What the file is to hold until the next save point: the value before
    // this write, still to be written when it was itself unsaved.
    Hold h;
    auto it = values_.find(key);
    if (it != values_.end()) h.before = it->second;
    h.written = dirty_.count(key) == 0 && !clearAll_;
    held_.emplace(key, std::move(h));
}

void SqliteStore::Set(const std::string& key, Value v) {
    Changed();
    Held(key);
    values_[key] = std::move(v);
    dirty_.insert(key);
}

void SqliteStore::DeleteKey(const std::string& key) {
    Changed();
    Held(key);
    values_.erase(key);
    dirty_.insert(key);
}

void SqliteStore::DeleteAll() {
    Changed();
    values_.clear();
    dirty_.clear();
    held_.clear();
    clearAll_ = true;
}

void SqliteStore::SavePoint() {
    // What was held belongs to the step that ends here: it is written now.
    held_.clear();
    saveAsked_ = true;
}

bool SqliteStore::hasWritableChanges() const {
    if (clearAll_) return true;
    for (const std::string& key : dirty_) {
        auto h = held_.find(key);
        if (h == held_.end() || !h->second.written) return true;
    }
    return false;
}

void SqliteStore::Trace(const std::string& text) {
    if (traceFd_ < 0) return;
    // One write a step, so a kill leaves whole lines.
    const ssize_t n = ::write(traceFd_, text.data(), text.size());
    (void)n;
}

void SqliteStore::ReportTrouble(SaveTrouble trouble, const std::string& what) {
    if (trouble == trouble_) return;
    if (trouble == SaveTrouble::None)
        Log("Settings store: saving to " + path_ + " works again");
    else
        Log(std::string("Settings store: cannot save to ") + path_ + ": " + Describe(trouble) +
            " (" + what + "); will retry");
    trouble_ = trouble;
}

void SqliteStore::Flush(bool mayWait) {
    if (detached_) return;
    if (!hasWritableChanges()) {
        saveAsked_ = false;
        if (mayWait) MakeDurable();
        return;
    }
    const Clock::time_point now = Clock::now();
    // After a failure a frame tries again only once its delay has passed.
    if (!mayWait && now < retryAt_) return;
    retryAt_ = now + std::chrono::milliseconds(options_.retryIntervalMs);
    if (!writable_) {
        const Verdict v = OpenForWriting(false);
        if (!v.ok || !writable_) {
            Close();
            ReportTrouble(v.ok ? SaveTrouble::ReadOnly : v.trouble, v.what);
            return;
        }
    }
    sqlite3_busy_timeout(db_, mayWait ? options_.busyTimeoutMs : 0);
    bool written = Write();
    if (!written && Classify(lastError_, lastErrno_) == SaveTrouble::DiskFull) {
        // The log may hold most of the room the disk had: copy it into the
        // file, cut it to nothing and try once more.
        CutLog();
        written = Write();
    }
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    if (written) {
        retryAt_ = {};
        if (LowOnRoom(path_)) CutLog();
        busySince_ = {};
        lockDelayMs_ = 0;
        if (mayWait) MakeDurable();
        ReportTrouble(SaveTrouble::None, {});
        return;
    }
    const SaveTrouble t = Classify(lastError_, lastErrno_);
    if (t == SaveTrouble::InUse && !mayWait) {
        // A frame never waits. The retries back off (a frame, then twice as
        // long each time, at most a second): a program that keeps the lock
        // costs a write a second, not one a frame.
        if (busySince_ == Clock::time_point{}) busySince_ = now;
        lockDelayMs_ = std::clamp(lockDelayMs_ * 2, 16, 1000);
        retryAt_ = now + std::chrono::milliseconds(lockDelayMs_);
        if (now - busySince_ < std::chrono::milliseconds(options_.busyTimeoutMs)) return;
    } else if (t != SaveTrouble::InUse) {
        busySince_ = {};
    }
    ReportTrouble(t, lastMessage_);
}

void SqliteStore::EndFrame() {
    if (!hasUnsavedChanges()) return;
    if (!saveAsked_ && Clock::now() - changedSince_ < std::chrono::milliseconds(options_.holdMs))
        return;
    Flush(false);
}

bool SqliteStore::Write() {
    // Each changed key with the value it gets now: a held key keeps the
    // value it had before its step began.
    std::vector<std::pair<std::string, const Value*>> rows;
    for (const std::string& key : dirty_) {
        auto h = held_.find(key);
        if (h != held_.end()) {
            if (h->second.written) continue;
            rows.emplace_back(key, h->second.before ? &*h->second.before : nullptr);
            continue;
        }
        auto it = values_.find(key);
        rows.emplace_back(key, it != values_.end() ? &it->second : nullptr);
    }
    const long n = ++flushes_;
    if (traceFd_ >= 0) {
        std::string text = "begin " + std::to_string(n) + "\n";
        if (clearAll_) text += "clear\n";
        for (const auto& [key, value] : rows) {
            if (value == nullptr) {
                text += "del " + Hex(key) + "\n";
                continue;
            }
            text += "set " + Hex(key) + " ";
            if (const int* i = std::get_if<int>(value)) {
                text += "i " + std::to_string(*i);
            } else if (const float* f = std::get_if<float>(value)) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "f %a", static_cast<double>(*f));
                text += buf;
            } else {
                text += "s " + Hex(std::get<std::string>(*value));
            }
            text += "\n";
        }
        Trace(text);
    }
    // Statements prepared once: a frame's flush parses no SQL.
    const auto run = [](sqlite3_stmt* st) {
        const bool done = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return done;
    };
    bool ok = run(begin_);
    if (ok && clearAll_)
        ok = sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto row = rows.begin(); ok && row != rows.end(); ++row) {
        const std::string& key = row->first;
        sqlite3_stmt* st = row->second != nullptr ? set_ : del_;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (row->second != nullptr) {
            const Value& v = *row->second;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, kFloat);
                sqlite3_bind_double(st, 3, *f);
            } else {
                const std::string& str = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, kString);
                sqlite3_bind_text(st, 3, str.c_str(), static_cast<int>(str.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (ok) ok = run(commit_);
    if (!ok) {
        // Keep the error of the failing step for the caller.
        const int rc = sqlite3_extended_errcode(db_);
        const int sysErrno = sqlite3_system_errno(db_);
        const std::string msg = sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        Trace("rollback " + std::to_string(n) + "\n");
        lastError_ = rc;
        lastErrno_ = sysErrno;
        lastMessage_ = msg;
        return false;
    }
    Trace("commit " + std::to_string(n) + "\n");
    unsynced_ = true;
    ++commits_;
    // Held keys stay unsaved until their save point; their earlier value is
    // in the file now.
    for (auto key = dirty_.begin(); key != dirty_.end();) {
        auto h = held_.find(*key);
        if (h != held_.end()) {
            h->second.written = true;
            ++key;
        } else {
            key = dirty_.erase(key);
        }
    }
    clearAll_ = false;
    saveAsked_ = false;
    if (!dirty_.empty()) changedSince_ = Clock::now();
    return true;
}

int SqliteStore::CutLog() {
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) ++commits_;  // the file changed: the log moved into it
    return rc;
}

void SqliteStore::MakeDurable() {
    if (!unsynced_ || db_ == nullptr || !writable_) return;
    // A full checkpoint syncs the log, copies it into the file and syncs that:
    // every commit of the session is then on the disk, not just in its cache.
    // The log is then cut to nothing, so a paused game leaves the disk's room.
    const int rc = CutLog();
    if (rc == SQLITE_OK)
        unsynced_ = false;
    else
        Log(std::string("Settings store: cannot sync ") + path_ + " (" + sqlite3_errmsg(db_) +
            "); will retry");
}

}  // namespace eng
