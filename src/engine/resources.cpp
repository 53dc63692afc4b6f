/*
 * Turns resource names into files under one asset folder, checks them, and hands them to the
 * running engine's backend to become pictures and clips. Load reads a PNG's headers first, picks a
 * placeholder or a real picture, then adds its borders; LoadSheet builds on Load and cuts the
 * result into cells. The caches, the folder and the list of reported problems are shared by the
 * whole process and have no lock. Changing the folder or the density empties the caches, because
 * their keys hold neither.
 */
#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/engine.h"
#include "os/files.h"
#include "os/log.h"

namespace eng {
namespace {

// Placeholders keep the picture's size (so a sheet still cuts into cells)
// up to this many pixels a side.
constexpr int kMaxPlaceholderSide = 2048;

std::string gAssetDir = "assets";
// Taken as usable until SetAssetDir has probed a folder.
bool gAssetDirUsable = true;
std::vector<std::string> gAssetSearch;
int gDensity = 1;
// Keyed by resource path without folder, density or extension. Failed loads are not stored, so a
// picture or clip that was missing is looked for on disk again at the next call.
std::map<std::string, SpriteRef> gSprites;
std::map<std::string, std::vector<SpriteRef>> gSheets;
std::map<std::string, AudioClipRef> gClips;
std::map<std::string, std::array<int, 4>> gBorders;
bool gBordersRead = false;
std::set<std::string> gReported;  // resources whose problem was logged already
std::uint64_t gGeneration = 0;

ResourceBackend* Backend() {
    Engine* e = Engine::instance();
    return e != nullptr ? e->resources() : nullptr;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// One warning per resource; nothing while the whole folder is unusable, which
// was said once already.
void ReportOnce(const std::string& resource, const std::string& line) {
    // The folder test comes first, so names are not marked as reported while the folder is
    // unusable. After that, insert both records the name and tells whether it was new.
    if (!gAssetDirUsable || !gReported.insert(resource).second) return;
    LogWarning(line);
}

// PNG stores its numbers with the highest byte first: the bytes 0, 0, 1, 44 give 256 + 44 = 300.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// pictures/slices.txt: "Folder/Name left top right bottom" per sliced picture.
void ReadBorders() {
    if (gBordersRead) return;
    // Set before the read, so a missing file is not tried again for each picture; ClearCache
    // resets it.
    gBordersRead = true;
    const auto bytes = ReadFileBytes(gAssetDir + "/pictures/slices.txt");
    if (!bytes) return;
    std::istringstream f(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::string name;
        std::array<int, 4> b{};
        // A line without a name and four numbers is skipped. When a name comes twice, the later
        // line wins.
        if (in >> name >> b[0] >> b[1] >> b[2] >> b[3]) gBorders[name] = b;
    }
}

// Insets that fit the picture: none negative, left + right within its width
// and top + bottom within its height.
std::array<int, 4> ClampBorder(std::array<int, 4> b, int width, int height) {
    // Negative values go first, since a negative left would otherwise let right grow beyond the
    // width. Left and top then have priority: with a width of 100, left 70 and right 50 become 70
    // and 30.
    for (int& v : b) v = std::max(v, 0);
    b[0] = std::min(b[0], width);
    b[2] = std::min(b[2], width - b[0]);
    b[1] = std::min(b[1], height);
    b[3] = std::min(b[3], height - b[1]);
    return b;
}

// A size of 0 means the header gave none, as for a file that is no PNG, and 64x64 stands in. Each
// side is limited on its own, so 5000x1000 becomes 2048x1000 and the proportions can change.
SpriteRef MakePlaceholder(ResourceBackend& backend, int width, int height,
                          const std::string& path) {
    if (width <= 0 || height <= 0) return backend.Placeholder(64, 64, path);
    return backend.Placeholder(std::min(width, kMaxPlaceholderSide),
                               std::min(height, kMaxPlaceholderSide), path);
}

}  // namespace

// Reads the signature, the size and the chunk headers, skipping the pixel data, so even a huge
// picture costs little to check. A truncated file still reports the width and height from its
// header, which lets the placeholder take the right size.
PngInfo InspectPng(const std::string& file) {
    PngInfo info;
    if (!FileExists(file)) {
        info.why = "no such file";
        return info;
    }
    std::ifstream f(file, std::ios::binary);
    unsigned char head[24] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The first chunk starts at byte 8 with a 4-byte length, so its type is at byte 12, the width
    // at 16 and the height at 20. A file shorter than these 24 bytes fails the read and counts as
    // no PNG.
    if (!f || !std::equal(kSignature, kSignature + 8, head) ||
        !std::equal(head + 12, head + 16, "IHDR")) {
        info.status = PngInfo::Status::NotPng;
        info.why = "not a PNG file";
        return info;
    }
    // Limited before the cast, so that a size above the int range cannot turn negative and slip
    // under the kMaxPictureSide test in Load.
    info.width = static_cast<int>(std::min<std::uint32_t>(BigEndian32(head + 16), 0x7fffffff));
    info.height = static_cast<int>(std::min<std::uint32_t>(BigEndian32(head + 20), 0x7fffffff));
    // Walk the chunk headers to the end marker: a file cut short has none.
    f.seekg(8);
    for (;;) {
        unsigned char chunk[8] = {};
        f.read(reinterpret_cast<char*>(chunk), sizeof chunk);
        if (!f) {
            info.status = PngInfo::Status::Truncated;
            info.why = "the file is cut short";
            return info;
        }
        if (std::equal(chunk + 4, chunk + 8, "IEND")) break;
        // The length covers the chunk's data alone, and the 4 more bytes are its checksum. From
        // byte 8, IHDR's header ends at 16 and its 13 data bytes plus 4 lead to 33, the next
        // chunk. A jump past the end shows up as a failed read on the next turn.
        f.seekg(static_cast<std::streamoff>(BigEndian32(chunk)) + 4, std::ios::cur);
    }
    info.status = PngInfo::Status::Ok;
    return info;
}

// The new record shares the sheet's texture and differs in its source rectangle. Offsets add up,
// so cutting at x 10 from a piece that itself starts at 100 gives 110. The sheet's border is not
// carried over.
SpriteRef ResourceBackend::Cut(const SpriteRef& sheet, int x, int y, int w, int h,
                               const std::string& resourcePath) {
    auto s = std::make_shared<Sprite>();
    s->path = resourcePath;
    s->width = w;
    s->height = h;
    s->srcX = sheet->srcX + x;
    s->srcY = sheet->srcY + y;
    s->opaque = sheet->opaque;
    s->solid = sheet->solid;
    s->solidRgba = sheet->solidRgba;
    s->texture = sheet->texture;
    s->placeholder = sheet->placeholder;
    return s;
}

SpriteRef ResourceBackend::Placeholder(int width, int height, const std::string& resourcePath) {
    auto s = std::make_shared<Sprite>();
    s->path = resourcePath;
    s->width = width;
    s->height = height;
    s->placeholder = true;
    return s;
}

// Call SetAssetSearch before this, as the error line is written here. The folder counts as usable
// when it can be opened for listing.
void Resources::SetAssetDir(std::string dir) {
    gAssetDir = std::move(dir);
    gDensity = 1;
    ClearCache();
    std::error_code ec;
    std::filesystem::directory_iterator probe(gAssetDir, ec);
    gAssetDirUsable = !ec;
    if (gAssetDirUsable) return;
    std::string folders;
    for (const std::string& f :
         gAssetSearch.empty() ? std::vector<std::string>{gAssetDir} : gAssetSearch) {
        folders += (folders.empty() ? "" : ", ") + f;
    }
    LogError("No readable assets folder (looked in " + folders +
             "): the game runs without pictures, sounds or texts");
}

const std::string& Resources::assetDir() {
    return gAssetDir;
}

bool Resources::assetDirUsable() {
    return gAssetDirUsable;
}

void Resources::SetAssetSearch(std::vector<std::string> folders) {
    gAssetSearch = std::move(folders);
}
void Resources::SetPictureDensity(int density) {
    // The early return keeps the cache when nothing changes. Otherwise it must go, since the same
    // path may now mean a different file.
    if (density == gDensity) return;
    gDensity = density;
    ClearCache();
}

// The order of the checks matters: the size test runs on the header values before LoadPicture
// decodes anything. Placeholders are cached like real pictures, while a missing picture returns
// null before it reaches the cache.
SpriteRef Resources::Load(const std::string& path) {
    if (auto it = gSprites.find(path); it != gSprites.end()) return it->second;
    ResourceBackend* b = Backend();
    if (b == nullptr) return nullptr;
    std::string file = gAssetDir + "/pictures/" + path + ".png";
    if (gDensity >= 2) {
        // High-density screens take the doubled picture where there is one.
        const std::string doubled = gAssetDir + "/pictures/2x/" + path + ".png";
        if (FileExists(doubled)) file = doubled;
    }
    const PngInfo info = InspectPng(file);
    SpriteRef s;
    if (info.status == PngInfo::Status::Missing) {
        ReportOnce(path, "Missing picture: " + path);
        return nullptr;
    }
    if (info.status != PngInfo::Status::Ok) {
        ReportOnce(path,
                   "Picture " + path + " cannot be used (" + info.why + "); showing a placeholder");
        s = MakePlaceholder(*b, info.width, info.height, path);
    } else if (info.width > kMaxPictureSide || info.height > kMaxPictureSide) {
        ReportOnce(path, "Picture " + path + " is " + std::to_string(info.width) + "x" +
                             std::to_string(info.height) + " pixels, more than " +
                             std::to_string(kMaxPictureSide) + " a side; showing a placeholder");
        s = MakePlaceholder(*b, info.width, info.height, path);
    } else {
        s = b->LoadPicture(file, path);
        if (!s) {
            ReportOnce(path, "Picture " + path + " cannot be decoded; showing a placeholder");
            s = MakePlaceholder(*b, info.width, info.height, path);
        }
    }
    ReadBorders();
    if (auto it = gBorders.find(path); it != gBorders.end()) {
        // The border is set on a copy, leaving the record that the backend returned as it was.
        auto copy = std::make_shared<Sprite>(*s);
        copy->border = ClampBorder(it->second, s->width, s->height);
        if (copy->border != it->second) {
            ReportOnce(path + "#border", "Borders of " + path + " do not fit its " +
                                             std::to_string(s->width) + "x" +
                                             std::to_string(s->height) + " pixels; clamped");
        }
        s = copy;
    }
    gSprites[path] = s;
    return s;
}

std::vector<SpriteRef> Resources::LoadSheet(const std::string& path, int cols, int rows) {
    if (auto it = gSheets.find(path); it != gSheets.end()) return it->second;
    std::vector<SpriteRef> out;
    SpriteRef sheet = Load(path);
    ResourceBackend* b = Backend();
    if (!sheet || b == nullptr || cols <= 0 || rows <= 0) return out;
    // Whole-number division makes all cells equal and leaves out any remainder: 1305 pixels in 13
    // columns give cells 100 wide, with the last 5 pixels in none.
    const int w = sheet->width / cols;
    const int h = sheet->height / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Cells are numbered row by row from 0, so with 13 columns, row 2 and column 3 give
            // the path ending in "/29".
            out.push_back(
                b->Cut(sheet, c * w, r * h, w, h, path + "/" + std::to_string(r * cols + c)));
        }
    }
    gSheets[path] = out;
    return out;
}

// Not cached: each call reads the file again and the caller owns the bytes.
std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& name) {
    std::string why;
    auto data = ReadFileBytes(gAssetDir + "/" + name + ".bytes", &why);
    if (!data)
        ReportOnce(
            name, "Cannot read resource " + name + ": " + gAssetDir + "/" + name + ".bytes " + why);
    return data;
}

// The name's prefix decides whether the clip is streamed, and which extension is tried first; the
// other extension is the fallback and does not change the streaming choice.
AudioClipRef Resources::LoadClip(const std::string& name) {
    if (auto it = gClips.find(name); it != gClips.end()) return it->second;
    ResourceBackend* b = Backend();
    if (b == nullptr) return nullptr;
    const bool streamed = name.rfind("music/", 0) == 0;
    std::string file = gAssetDir + "/" + name + (streamed ? ".ogg" : ".wav");
    if (!FileExists(file)) file = gAssetDir + "/" + name + (streamed ? ".wav" : ".ogg");
    AudioClipRef clip = FileExists(file) ? b->LoadClip(file, name, streamed) : nullptr;
    if (!clip) {
        ReportOnce(name, "Missing sound: " + name);
        return nullptr;
    }
    gClips[name] = clip;
    return clip;
}

// True says only that the file is there; Load may still give a placeholder for it.
bool Resources::Exists(const std::string& picturePath) {
    return FileExists(gAssetDir + "/pictures/" + picturePath + ".png");
}

void Resources::UnloadUnusedAssets() {
    // A sheet's cells hold the sheet's texture, not the sheet's record, so a
    // sheet goes once neither it nor its cells are used elsewhere.
    std::erase_if(gSheets, [](const auto& kv) {
        for (const SpriteRef& s : kv.second) {
            if (s.use_count() > 1) return false;
        }
        return true;
    });
    // Must run after the sheets are dropped: a picture stays while its path is in gSheets, so in
    // the other order a sheet's own picture would survive until the next call. A use count of 1 is
    // the cache's own reference.
    std::erase_if(gSprites, [](const auto& kv) {
        if (kv.second.use_count() > 1) return false;
        return gSheets.count(kv.first) == 0;
    });
    std::erase_if(gClips, [](const auto& kv) { return kv.second.use_count() <= 1; });
}

std::size_t Resources::cachedCount() {
    return gSprites.size() + gSheets.size() + gClips.size();
}

std::uint64_t Resources::generation() {
    return gGeneration;
}

// Empties the maps, but sprites and clips held elsewhere live on through their own references. The
// border list and the reported names go too, so slices.txt is read again and old problems can be
// logged again.
void Resources::ClearCache() {
    ++gGeneration;
    gSprites.clear();
    gSheets.clear();
    gClips.clear();
    gBorders.clear();
    gBordersRead = false;
    gReported.clear();
}

}  // namespace eng
