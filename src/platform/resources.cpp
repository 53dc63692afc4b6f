/*
 * Loads pictures, sheets, sounds and raw bytes by name from the asset folder, and keeps all but
 * the raw bytes in process-wide maps so that a repeated request returns the same shared objects.
 * Pictures and sounds are decoded by the running engine's backend; one that fails to load is not
 * cached, so a later request tries again. Changing the folder or the density empties the maps,
 * while UnloadUnusedAssets goes by reference counts and drops what nothing outside the maps holds.
 */
#include "platform/resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"

namespace eng {
namespace {

std::string gAssetDir = "assets";
int gDensity = 1;
std::map<std::string, SpriteRef> gSprites;
std::map<std::string, std::vector<SpriteRef>> gSheets;
std::map<std::string, AudioClipRef> gClips;
std::map<std::string, std::array<int, 4>> gBorders;
bool gBordersRead = false;

// Null while there is no engine. The loaders then return nothing for an uncached name and cache
// nothing, so the same request can succeed once an engine is up.
ResourceBackend* Backend() {
    Engine* e = Engine::instance();
    return e != nullptr ? e->resources() : nullptr;
}

bool FileExists(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

// pictures/slices.txt: "Folder/Name left top right bottom" per sliced picture.
void ReadBorders() {
    if (gBordersRead) return;
    // Set before the read, so a missing slices.txt is tried once and not again for each picture.
    // ClearCache resets it, because the file belongs to the asset folder.
    gBordersRead = true;
    std::ifstream f(gAssetDir + "/pictures/slices.txt");
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::string name;
        std::array<int, 4> b{};
        if (in >> name >> b[0] >> b[1] >> b[2] >> b[3]) gBorders[name] = b;
    }
}

}  // namespace

// The cell shares the sheet's texture and adds its offset to the sheet's own origin, so cutting a
// piece that was itself cut still lands right: x 64 in a sheet whose srcX is 100 gives srcX 164.
SpriteRef ResourceBackend::Cut(const SpriteRef& sheet, int x, int y, int w, int h, const std::string& resourcePath) {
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
    return s;
}

void Resources::SetAssetDir(std::string dir) {
    gAssetDir = std::move(dir);
    // A new folder starts at density 1 again, so a caller that wants the doubled pictures sets the
    // density after this call.
    gDensity = 1;
    ClearCache();
}

const std::string& Resources::assetDir() { return gAssetDir; }

void Resources::SetPictureDensity(int density) {
    if (density == gDensity) return;
    gDensity = density;
    ClearCache();
}

SpriteRef Resources::Load(const std::string& path) {
    if (auto it = gSprites.find(path); it != gSprites.end()) return it->second;
    ResourceBackend* b = Backend();
    if (b == nullptr) return nullptr;
    SpriteRef s;
    // A doubled picture that is absent or fails to load falls back to the ordinary one. Both are
    // cached under the same path, which is why a change of density has to clear the cache.
    if (gDensity >= 2) {
        const std::string doubled = gAssetDir + "/pictures/2x/" + path + ".png";
        if (FileExists(doubled)) s = b->LoadPicture(doubled, path);
    }
    if (!s) s = b->LoadPicture(gAssetDir + "/pictures/" + path + ".png", path);
    if (!s) {
        Log("Missing picture: " + path);
        return nullptr;
    }
    ReadBorders();
    if (auto it = gBorders.find(path); it != gBorders.end()) {
        auto copy = std::make_shared<Sprite>(*s);
        copy->border = it->second;
        s = copy;
    }
    gSprites[path] = s;
    return s;
}

std::vector<SpriteRef> Resources::LoadSheet(const std::string& path, int cols, int rows) {
    // The key is the path alone, so callers must ask for a given sheet with the same cols and rows
    // each time.
    if (auto it = gSheets.find(path); it != gSheets.end()) return it->second;
    std::vector<SpriteRef> out;
    SpriteRef sheet = Load(path);
    ResourceBackend* b = Backend();
    if (!sheet || b == nullptr || cols <= 0 || rows <= 0) return out;
    // Whole-number division: a sheet 100 pixels wide in 3 columns gives cells of 33, and the last
    // pixel column belongs to none. Cells are numbered row by row, so with 4 columns, row 1 column
    // 2 is "path/6".
    const int w = sheet->width / cols;
    const int h = sheet->height / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            out.push_back(b->Cut(sheet, c * w, r * h, w, h, path + "/" + std::to_string(r * cols + c)));
        }
    }
    gSheets[path] = out;
    return out;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& name) {
    std::ifstream f(gAssetDir + "/" + name + ".bytes", std::ios::binary);
    if (!f) {
        Log("Missing resource: " + name);
        return std::nullopt;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return data;
}

AudioClipRef Resources::LoadClip(const std::string& name) {
    if (auto it = gClips.find(name); it != gClips.end()) return it->second;
    ResourceBackend* b = Backend();
    if (b == nullptr) return nullptr;
    const bool streamed = name.rfind("music/", 0) == 0;
    std::string file = gAssetDir + "/" + name + (streamed ? ".ogg" : ".wav");
    if (!FileExists(file)) file = gAssetDir + "/" + name + (streamed ? ".wav" : ".ogg");
    AudioClipRef clip = b->LoadClip(file, name, streamed);
    if (!clip) {
        Log("Missing sound: " + name);
        return nullptr;
    }
    gClips[name] = clip;
    return clip;
}

bool Resources::Exists(const std::string& picturePath) {
    return FileExists(gAssetDir + "/pictures/" + picturePath + ".png");
}

// A use count of 1 means that only the map holds the object. One cell in use keeps its whole
// sheet. Sheets go first because the picture pass keeps any picture whose sheet entry remains; the
// other way round, a sheet's picture would outlast it until the next call.
void Resources::UnloadUnusedAssets() {
    // A sheet's cells hold the sheet's texture, not the sheet's record, so a
    // sheet goes once neither it nor its cells are used elsewhere.
    std::erase_if(gSheets, [](const auto& kv) {
        for (const SpriteRef& s : kv.second) {
            if (s.use_count() > 1) return false;
        }
        return true;
    });
    std::erase_if(gSprites, [](const auto& kv) {
        if (kv.second.use_count() > 1) return false;
        return gSheets.count(kv.first) == 0;
    });
    std::erase_if(gClips, [](const auto& kv) { return kv.second.use_count() <= 1; });
}

std::size_t Resources::cachedCount() { return gSprites.size() + gSheets.size() + gClips.size(); }

void Resources::ClearCache() {
    gSprites.clear();
    gSheets.clear();
    gClips.clear();
    gBorders.clear();
    gBordersRead = false;
}

}  // namespace eng
