#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/sprite.h"

namespace eng {

// Pictures wider or taller than this are refused before they are decoded: a
// 20000x20000 PNG would cost 1.6 GB of pixels.
inline constexpr int kMaxPictureSide = 8192;

// What a PNG file's chunk headers say, read without decoding it.
struct PngInfo {
    enum class Status { Ok, Missing, NotPng, Truncated };
    Status status = Status::Missing;
    int width = 0;
    int height = 0;
    std::string why;  // in words, when not Ok
};
PngInfo InspectPng(const std::string& file);

// Loads files of the asset folder for a backend: pictures into textures (or
// just sizes, headless) and clips into sounds.
class ResourceBackend {
public:
    virtual ~ResourceBackend() = default;
    // A picture file (absolute path) or null when it cannot be decoded.
    virtual SpriteRef LoadPicture(const std::string& file, const std::string& resourcePath) = 0;
    // A picture cut out of a loaded one (a sheet cell).
    virtual SpriteRef Cut(const SpriteRef& sheet, int x, int y, int w, int h,
                          const std::string& resourcePath);
    // A stand-in for a picture that exists but cannot be used, plainly
    // visible as one (the window draws a magenta checkerboard).
    virtual SpriteRef Placeholder(int width, int height, const std::string& resourcePath);
    virtual AudioClipRef LoadClip(const std::string& file, const std::string& name,
                                  bool streamed) = 0;
};

// Finds resources by path in the asset folder and caches them while they are
// referenced. Pictures: "Avatars/12" is pictures/Avatars/12.png. Bytes:
// "gameTexts" is gameTexts.bytes. Clips: "sounds/card" (.wav) and "music/1" (.ogg).
//
// Nothing here throws. Each problem is logged once per resource: a missing
// file gives null; a picture that is no PNG, is cut short, is too large or
// cannot be decoded gives a placeholder; 9-slice borders that do not fit
// their picture are clamped to it.
class Resources {
public:
    // A folder that cannot be read is reported in one line (naming the
    // folders of SetAssetSearch, when set), and its missing files are not
    // reported one by one.
    static void SetAssetDir(std::string dir);
    static const std::string& assetDir();
    static bool assetDirUsable();
    // Where the game looked for its asset folder, for that one line.
    static void SetAssetSearch(std::vector<std::string> folders);
    // 2 on high-density screens: pictures that have a doubled version
    // (pictures/2x/...) load that one instead. Set after SetAssetDir (which
    // goes back to 1), before the first load.
    static void SetPictureDensity(int density);

    // A picture, a placeholder when it cannot be used, or null when it is missing.
    static SpriteRef Load(const std::string& path);
    // A sheet split into cols x rows pictures, row by row; empty when missing.
    static std::vector<SpriteRef> LoadSheet(const std::string& path, int cols, int rows);
    // A deck sheet: its 52 faces in card-id order.
    static std::vector<SpriteRef> LoadDeck(const std::string& path) {
        return LoadSheet(path, 13, 4);
    }
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& name);
    static AudioClipRef LoadClip(const std::string& name);
    static bool Exists(const std::string& picturePath);

    // Drops cached resources nothing else holds.
    static void UnloadUnusedAssets();
    static std::size_t cachedCount();
    static void ClearCache();
    // Counts the clears, so that a cache of pictures kept elsewhere can tell
    // that its pictures belong to an older cache (another engine's).
    static std::uint64_t generation();
};

// A garbage collection request; resources are reference counted, so this only
// unloads what nobody holds.
struct GC {
    static void Collect() { Resources::UnloadUnusedAssets(); }
};

}  // namespace eng
