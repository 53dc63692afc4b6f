/*
 * Keeps the system language and country as process-wide values and works out the folders for the
 * game's data and assets. SetLocaleFromEnvironment picks a locale name, SetLocaleFromName splits
 * it, and SetLocale normalises and stores both parts without locking. The path functions keep no
 * state: each call reads the environment and file system afresh.
 */
#include "os/device.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace eng {

std::string Device::systemLanguage() {
    return language_;
}
std::string Device::country() {
    return country_;
}

bool Device::isPhone() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

void Device::SetLocale(std::string language, std::string country) {
    // The cast to unsigned char matters: tolower and toupper are undefined for negative values,
    // which a plain char can hold.
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only the language has a fallback, so "_BR" is stored as "en" with country "BR".
    language_ = language.empty() ? "en" : language;
    country_ = country;
}

void Device::SetLocaleFromName(const std::string& name) {
    // language[_COUNTRY][.codeset][@modifier]; "C" and "POSIX" mean no language.
    std::string base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") {
        SetLocale("en", "");
        return;
    }
    // "pt_BR.UTF-8" is already cut to "pt_BR", so sep is 2 and the parts are "pt" and "BR"; "de"
    // leaves the country empty.
    const std::size_t sep = base.find_first_of("_-");
    SetLocale(base.substr(0, sep), sep == std::string::npos ? "" : base.substr(sep + 1));
}

void Device::SetLocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable is skipped, but "C" ends the search with "en" even when a later
        // variable names a language.
        if (v != nullptr && *v != '\0') {
            SetLocaleFromName(v);
            return;
        }
    }
    SetLocale("en", "");
}

bool Paths::MakeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false for a folder that already exists, so the folder's
    // presence decides the result.
    return std::filesystem::is_directory(dir, ec);
}

std::string Paths::DataDir(const std::string& explicitDir) {
    std::string dir = explicitDir;
    if (dir.empty()) {
        if (const char* env = std::getenv("ACEHIGH_DATA_DIR"); env != nullptr && *env != '\0')
            dir = env;
    }
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
            dir = std::string(xdg) + "/acehigh";
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            dir = std::string(home) + "/.local/share/acehigh";
        } else {
            dir = ".acehigh";
        }
    }
    // Absolute, so every path built from it means the same folder wherever it
    // is used (the reminder's service runs from its own folder).
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (!ec) dir = absolute.lexically_normal().string();
    // Normalising keeps a trailing slash: "/data/" becomes "/data" here, while the size check
    // preserves the root "/".
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    MakeDirs(dir);
    return dir;
}

Paths::AssetSearch Paths::FindAssetDir(const std::string& argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc link, argv0 is resolved against the working directory.
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    std::vector<std::string> candidates = {(exe.parent_path() / "assets").string()};
    if (const char* env = std::getenv("ACEHIGH_ASSET_DIR"); env != nullptr && *env != '\0')
        candidates.push_back(env);
    AssetSearch search;
    search.dir = candidates.front();
    for (const std::string& dir : candidates) {
        search.searched.push_back(dir);
        // A folder counts only when it can be listed.
        std::filesystem::directory_iterator probe(dir, ec);
        // Successful construction clears ec, so an earlier candidate's error does not carry over;
        // an empty folder counts as found.
        if (!ec) {
            search.dir = dir;
            search.found = true;
            break;
        }
    }
    return search;
}

}  // namespace eng
