#pragma once

// Reading and writing a settings file behind the store's back, the way a
// damaged disk, a cheat or another program would.
#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace storetest {

// One connection of our own; closed when it goes.
class RawDb {
public:
    explicit RawDb(const std::string& path,
                   int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        if (db_ != nullptr) sqlite3_busy_timeout(db_, 2000);
        // Test files need no durability against power loss.
        Exec("PRAGMA synchronous=OFF;");
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool ok() const { return db_ != nullptr; }
    // SQLITE_OK or the error of the first failing statement.
    int Exec(const std::string& sql) {
        return db_ != nullptr ? sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)
                              : SQLITE_CANTOPEN;
    }
    std::string error() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "not open"; }

    // The settings table as the game writes it.
    void CreatePrefs(bool wal = true) {
        if (wal) Exec("PRAGMA journal_mode=WAL;");
        Exec(
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, value);");
    }
    // Stores a row of any kind and value (sqlValue is an SQL literal: 5, 'x', 1.5e300).
    void Put(const std::string& key, int kind, const std::string& sqlValue) {
        Exec("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', " +
             std::to_string(kind) + ", " + sqlValue + ");");
    }

    using Value = std::variant<long long, double, std::string>;
    // Every row: key -> value as stored.
    std::map<std::string, Value> Rows() {
        std::map<std::string, Value> out;
        sqlite3_stmt* q = nullptr;
        if (db_ == nullptr || sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs;", -1, &q,
                                                 nullptr) != SQLITE_OK) {
            return out;
        }
        while (sqlite3_step(q) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            switch (sqlite3_column_type(q, 1)) {
                case SQLITE_INTEGER:
                    out[key] = static_cast<long long>(sqlite3_column_int64(q, 1));
                    break;
                case SQLITE_FLOAT:
                    out[key] = sqlite3_column_double(q, 1);
                    break;
                default: {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
                    out[key] = std::string(t != nullptr ? t : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(q, 1)));
                }
            }
        }
        sqlite3_finalize(q);
        return out;
    }
    std::optional<long long> Int(const std::string& key) {
        auto rows = Rows();
        auto it = rows.find(key);
        if (it == rows.end()) return std::nullopt;
        const long long* v = std::get_if<long long>(&it->second);
        return v != nullptr ? std::optional<long long>(*v) : std::nullopt;
    }
    std::optional<std::string> String(const std::string& key) {
        auto rows = Rows();
        auto it = rows.find(key);
        if (it == rows.end()) return std::nullopt;
        const std::string* v = std::get_if<std::string>(&it->second);
        return v != nullptr ? std::optional<std::string>(*v) : std::nullopt;
    }
    // "ok", or what the integrity check found.
    std::string Integrity() {
        sqlite3_stmt* q = nullptr;
        std::string out = "cannot check";
        if (db_ != nullptr &&
            sqlite3_prepare_v2(db_, "PRAGMA integrity_check;", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        } else if (db_ != nullptr) {
            out = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(q);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace storetest
