#pragma once

#include <string>
#include <vector>

namespace eng {

// What the game asks of the device.
class Device {
public:
    // ISO 639-1 code of the system language ("pt"), lower case; "en" when unknown.
    static std::string systemLanguage();
    // ISO 3166 country code ("BR"), upper case; empty when unknown.
    static std::string country();
    static std::string packageId() { return "com.acehigh.poker"; }
    static bool isPhone();

    // Reads language and country from a POSIX locale name such as pt_BR.UTF-8.
    static void SetLocaleFromName(const std::string& localeName);
    // Desktop: from LC_ALL, LC_MESSAGES or LANG, the first that is set.
    static void SetLocaleFromEnvironment();
    static void SetLocale(std::string language, std::string country);

    // Whether this device can show a return reminder at all (a browser
    // cannot); the settings screen says so where it cannot.
    static bool remindersAvailable() { return remindersAvailable_; }
    static void SetRemindersAvailable(bool available) { remindersAvailable_ = available; }

private:
    static inline bool remindersAvailable_ = true;
    static inline std::string language_ = "en";
    static inline std::string country_;
};

// Where the game keeps its files.
struct Paths {
    // Settings store and log folder: an explicit folder, else ACEHIGH_DATA_DIR,
    // else $XDG_DATA_HOME/acehigh, else ~/.local/share/acehigh. Created if
    // missing; always an absolute path.
    static std::string DataDir(const std::string& explicitDir = "");
    // Assets next to the executable (bin/assets), else ACEHIGH_ASSET_DIR.
    struct AssetSearch {
        std::string dir;  // the first folder found, else the one beside the executable
        std::vector<std::string> searched;  // every folder looked at, in order
        bool found = false;
    };
    static AssetSearch FindAssetDir(const std::string& argv0);
    static std::string AssetDirFor(const std::string& argv0) { return FindAssetDir(argv0).dir; }
    static bool MakeDirs(const std::string& dir);
};

}  // namespace eng
