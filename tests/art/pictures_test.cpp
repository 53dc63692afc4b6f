// Checks the generated pictures against what the resource loader expects.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The value comes from a build macro, and each path adds its own "/" after it, so the macro needs
// no trailing slash.
const std::string dir = ACEHIGH_PICTURE_DIR;

struct Size {
    int w = 0, h = 0;
};

// Each entry is a name, a width and a height separated by white space, so a name cannot contain a
// space. Reading stops at the first entry that doesn't parse, and a repeated name keeps its last
// size. A file that can't be opened gives an empty map rather than an error, which is why the
// first test asserts that the index is not empty.
std::map<std::string, Size> readIndex() {
    std::map<std::string, Size> index;
    std::ifstream in(dir + "/index.txt");
    std::string name;
    Size s;
    while (in >> name >> s.w >> s.h) index[name] = s;
    return index;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// On a missing or damaged file cairo returns a surface in an error state, not null, so callers
// check cairo_surface_status before they read sizes or pixels. The returned pointer owns the
// surface and destroys it.
Surface load(const std::string& name) {
    return Surface(cairo_image_surface_create_from_png((dir + "/" + name + ".png").c_str()),
                   cairo_surface_destroy);
}

// Valid only for an ARGB32 surface that loaded, with x and y inside it, since nothing is checked
// here. The stride counts bytes and may include padding, so the row is found with a byte pointer
// and only then read as 32-bit pixels. Alpha is the top byte of the native-endian pixel:
// 0xFF000000 shifted right by 24 gives 255.
int alphaAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return static_cast<int>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

// Pictures of a family are numbered from 0 without gaps. A missing one returns from this helper
// only, so the rest of that family is skipped but the caller goes on with the next family.
void expectFamily(const std::map<std::string, Size>& index, const std::string& folder, int count,
                  Size size) {
    for (int i = 0; i < count; ++i) {
        const std::string name = folder + "/" + std::to_string(i);
        auto it = index.find(name);
        // Must stay fatal, because the next lines dereference the iterator.
        ASSERT_NE(it, index.end()) << name;
        EXPECT_EQ(it->second.w, size.w) << name;
        EXPECT_EQ(it->second.h, size.h) << name;
    }
}

TEST(Pictures, IndexListsEveryFamilyWithItsSize) {
    const auto index = readIndex();
    ASSERT_FALSE(index.empty());
    struct Family {
        const char* folder;
        int count;
        Size size;
    };
    // The deck size has to divide into 13 columns and 4 rows: 1092 / 13 = 84 and 472 / 4 = 118,
    // the cell that the deck sheet test computes again from the loaded picture.
    const Family families[] = {
        {"Deck", 6, {1092, 472}},
        {"Back", 6, {180, 252}},
        {"Table", 5, {1100, 500}},
        {"BG", 5, {1280, 720}},
        {"TableSets", 25, {384, 216}},
        {"Avatars", 24, {192, 192}},
        {"Chips", 8, {120, 120}},
        {"Achievements", 40, {128, 128}},
        {"AchievementsEmpty", 40, {128, 128}},
        {"Flags", 8, {96, 64}},
    };
    for (const auto& f : families) expectFamily(index, f.folder, f.count, f.size);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(index.count("UI/win_" + std::to_string(i))) << i;

    const std::map<std::string, Size> ui = {
        {"dealer_button", {64, 64}}, {"timebar_back", {240, 24}}, {"timebar_fill", {240, 24}},
        {"card_glow", {220, 292}},   {"coin", {96, 96}},          {"level_badge", {96, 96}},
        {"switch_on", {128, 64}},    {"switch_off", {128, 64}},   {"button_green", {240, 96}},
        {"button_blue", {240, 96}},  {"button_red", {240, 96}},   {"button_gray", {240, 96}},
        {"button_gold", {240, 96}},  {"panel", {256, 256}},       {"fade", {16, 16}},
        {"white", {16, 16}},
    };
    for (const auto& [name, size] : ui) {
        auto it = index.find("UI/" + name);
        // Here the assertion is in the test body itself, so the first missing name ends the whole
        // test, including the presence checks below.
        ASSERT_NE(it, index.end()) << name;
        EXPECT_EQ(it->second.w, size.w) << name;
        EXPECT_EQ(it->second.h, size.h) << name;
    }
    // For these only the presence in the index is required; their sizes may change without
    // touching this test.
    for (const char* name :
         {"turn_marker",  "gold_pile",     "logo",       "won_hand",      "popup",
          "tab",          "tab_active",    "arrow_left", "arrow_right",   "slider_track",
          "slider_fill",  "slider_handle", "pot_frame",  "nameplate",     "bet_pill",
          "hint_bar",     "icon_pause",    "icon_help",  "icon_settings", "icon_shop",
          "icon_profile", "icon_trophy",   "icon_stats", "icon_back",     "icon_close",
          "icon_music",   "icon_sound",    "icon_lock",  "icon_check"})
        EXPECT_TRUE(index.count(std::string("UI/") + name)) << name;
}

TEST(Pictures, FilesMatchTheIndex) {
    // The range-for keeps the temporary map alive for the whole loop, so the bound names and sizes
    // stay valid.
    for (const auto& [name, size] : readIndex()) {
        Surface s = load(name);
        ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << name;
        EXPECT_EQ(cairo_image_surface_get_width(s.get()), size.w) << name;
        EXPECT_EQ(cairo_image_surface_get_height(s.get()), size.h) << name;
        // alphaAt relies on this format. A PNG stored without an alpha channel would load in a
        // different one, where the top byte means nothing.
        EXPECT_EQ(cairo_image_surface_get_format(s.get()), CAIRO_FORMAT_ARGB32) << name;
    }
}

// The tables, rooms and decks drawn at their size on the canvas also come at
// twice that, for high-density screens.
TEST(Pictures, BigPicturesHaveADoubledVersion) {
    const auto index = readIndex();
    for (const char* folder : {"Deck", "Table", "BG"}) {
        // Indices 0 to 4 exist in all three folders. The sixth deck's doubled sheet is opened by
        // the cell test below.
        for (int i = 0; i < 5; ++i) {
            const std::string name = std::string(folder) + "/" + std::to_string(i);
            // Guards the index.at calls below, which would throw on an unknown name. The index
            // holds only the canvas size, so the doubled size is derived from it: a 1092 by 472
            // deck must come as 2184 by 944.
            ASSERT_TRUE(index.count(name)) << name;
            Surface s = load("2x/" + name);
            ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << name;
            EXPECT_EQ(cairo_image_surface_get_width(s.get()), 2 * index.at(name).w) << name;
            EXPECT_EQ(cairo_image_surface_get_height(s.get()), 2 * index.at(name).h) << name;
        }
    }
}

// Each of the 52 cells holds one card: clear rounded corners, opaque middle,
// in the sheet for the canvas and in the doubled one.
TEST(Pictures, DeckSheetsHoldOneCardPerCell) {
    for (const std::string prefix : {"", "2x/"}) {
        for (int d = 0; d < 6; ++d) {
            Surface s = load(prefix + "Deck/" + std::to_string(d));
            ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
            // Cell size comes from the sheet itself, so the same code serves both versions: 84 by
            // 118 on the canvas sheet, 168 by 236 on the doubled one.
            const int w = cairo_image_surface_get_width(s.get()) / 13,
                      h = cairo_image_surface_get_height(s.get()) / 4;
            // Scales with the cell: 84 / 9 = 9 pixels, and 168 / 9 = 18 in the doubled sheet.
            const int inset = w / 9;  // about 20 pixels of a 180 wide card
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 13; ++col) {
                    const int x = col * w, y = row * h;
                    const std::string at = prefix + std::to_string(d) + " " + std::to_string(col) +
                                           " " + std::to_string(row);
                    // Four samples per cell: one pixel in from two opposite corners, then just
                    // inside the top and left edges at their middles. For column 1, row 0 of a
                    // canvas sheet, x is 84 and y is 0, so the points are (85, 1), (166, 116),
                    // (126, 9) and (93, 59). A card drawn off its cell would disturb at least the
                    // clear corners or the opaque edges.
                    EXPECT_EQ(alphaAt(s.get(), x + 1, y + 1), 0) << at;
                    EXPECT_EQ(alphaAt(s.get(), x + w - 2, y + h - 2), 0) << at;
                    EXPECT_EQ(alphaAt(s.get(), x + w / 2, y + inset), 255) << at;
                    EXPECT_EQ(alphaAt(s.get(), x + inset, y + h / 2), 255) << at;
                }
        }
    }
}

TEST(Pictures, OpacityWhereTheGameReliesOnIt) {
    struct Case {
        std::string name;
        int x, y, alpha;
    };
    // The points are corners or centres of the sizes listed in the index test: (1279, 719) is the
    // last pixel of a 1280 by 720 room, and (110, 146) is the centre of the 220 by 292 glow, which
    // has to be clear. Changing a picture's size means moving its point too.
    const Case cases[] = {
        {"Table/0", 0, 0, 0},        {"Table/4", 550, 250, 255}, {"BG/0", 0, 0, 255},
        {"BG/3", 1279, 719, 255},    {"UI/fade", 8, 8, 255},     {"UI/card_glow", 110, 146, 0},
        {"TableSets/24", 0, 0, 255}, {"Back/5", 90, 126, 255},   {"Avatars/0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        Surface s = load(c.name);
        ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << c.name;
        EXPECT_EQ(alphaAt(s.get(), c.x, c.y), c.alpha) << c.name;
    }
}

TEST(Pictures, SliceInsetsLeaveAStretchableMiddle) {
    const auto index = readIndex();
    std::ifstream in(dir + "/slices.txt");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        // A line with too few numbers leaves the missing ones at -1, and the minimum check below
        // then fails for it.
        int l = -1, t = -1, r = -1, b = -1;
        fields >> name >> l >> t >> r >> b;
        ++lines;
        auto it = index.find(name);
        // A blank line fails here as well, since its name stays empty.
        ASSERT_NE(it, index.end()) << line;
        EXPECT_GE(std::min({l, t, r, b}), 0) << line;
        // Strictly less, so at least one column is left to stretch: for a 240 wide button the left
        // and right insets may add up to 239 at most. The next check does the same for rows.
        EXPECT_LT(l + r, it->second.w) << line;
        EXPECT_LT(t + b, it->second.h) << line;
    }
    // Without this a missing or empty slices file would pass, because the loop would never run.
    EXPECT_GT(lines, 0);
    for (const char* name : {"UI/button_green", "UI/panel", "UI/nameplate", "UI/hint_bar"}) {
        std::ifstream again(dir + "/slices.txt");
        std::string all((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
        // The trailing space ends the name, so a longer name that merely starts with "UI/panel"
        // doesn't count as a match.
        EXPECT_NE(all.find(std::string(name) + " "), std::string::npos) << name;
    }
}

}  // namespace
