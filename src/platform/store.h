#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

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
};

// Kept in memory only (tests, and the fallback when no file can be used).
class MemoryStore : public SettingsStore {
public:
    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }

private:
    std::map<std::string, std::variant<int, float, std::string>> values_;
};

// One SQLite file (WAL journal); every set is durable when it returns. A file
// that cannot be read is moved aside under a timestamped name and a fresh one
// is started; if even that fails the store keeps values in memory.
class SqliteStore : public SettingsStore {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(const std::string& key) override;
    int GetInt(const std::string& key, int def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    bool inMemoryFallback() const { return fallback_ != nullptr; }
    const std::string& path() const { return path_; }
    // Where a corrupt file was moved, if one was.
    const std::string& movedAsideTo() const { return movedAside_; }

private:
    enum Kind { kInt = 0, kFloat = 1, kString = 2 };
    bool Open();
    void Close();
    bool Prepare();
    void MoveAside();
    void Set(const std::string& key, Kind kind, const std::variant<int, float, std::string>& v);
    bool Get(const std::string& key, Kind kind, std::variant<int, float, std::string>& out);
    void Fail(const char* what);

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::unique_ptr<MemoryStore> fallback_;
};

// The engine's settings store, for game code. Without an engine (or store)
// reads give defaults and writes do nothing.
class Prefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace eng
