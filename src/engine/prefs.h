#pragma once

#include <string>

#include "os/store.h"

namespace eng {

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
    // Marks a save point: what was written so far reaches the file at the end
    // of this frame, in one transaction with the rest of the frame's writes.
    static void SavePoint();
    // Why progress cannot be saved right now (None when it can).
    static SaveTrouble GetSaveTrouble();
    // Changes made while one lives (and on) are held for the next save point;
    // see SettingsStore::SetProvisional.
    class Provisional {
    public:
        explicit Provisional(bool on);
        ~Provisional();
        Provisional(const Provisional&) = delete;
        Provisional& operator=(const Provisional&) = delete;

    private:
        SettingsStore* store_ = nullptr;
        bool was_ = false;
    };
};

}  // namespace eng
