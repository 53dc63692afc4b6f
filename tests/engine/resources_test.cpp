/*
 * Feeds the static Resources loader with hand-made files and checks what it returns, what it logs
 * and whether the decoder was reached. PngBytes builds just enough of a PNG for the size and
 * completeness checks, and Write puts it in the scratch asset folder. CountingResources sits
 * behind the loader and counts decodes in the fixture, so a test can tell a picture refused early
 * from one that was decoded. LogCapture shows that a repeated failure is reported once.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "os/headless/headless.h"
#include "os/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Most significant byte first, as PNG stores its numbers: 130 becomes 00 00 00 82.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// Length, type, data and checksum. The length counts the data alone, so a chunk is 12 bytes longer
// than its data; the checksum is left at zero.
std::string Chunk(const std::string& type, const std::string& data) {
    return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian(0);
}

// The chunk layout of a PNG (the headless backend reads no pixels): a
// header, some image data and, unless cut short, the end marker.
std::string PngBytes(std::uint32_t w, std::uint32_t h, bool complete = true) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit length 5 keeps the zero bytes, which would otherwise end the literal. They
    // complete the 13-byte header: 8 bits per channel, RGBA, then three zero method fields.
    png += Chunk("IHDR", BigEndian(w) + BigEndian(h) + std::string("\x08\x06\x00\x00\x00", 5));
    png += Chunk("IDAT", std::string(300, '\x11'));
    if (complete) return png + Chunk("IEND", "");
    // The whole file is 8 + 25 + 312 + 12 = 357 bytes, or 345 without the end marker. Cutting 120
    // leaves 225, which ends inside the image data, so the header with the picture's size is still
    // readable.
    return png.substr(0, png.size() - 120);
}

// Counts what reaches the decoder.
class CountingResources : public HeadlessResources {
public:
    // Points at the fixture's counter and does not own it; the counter must outlive this backend.
    int* decodes;
    explicit CountingResources(int* counter) : decodes(counter) {}
    SpriteRef LoadPicture(const std::string& file, const std::string& resourcePath) override {
        ++*decodes;
        return HeadlessResources::LoadPicture(file, resourcePath);
    }
};

// A scratch asset folder of the test's own.
struct ResourcesTest : ::testing::Test {
    // Process id and test name keep tests running side by side out of each other's folders.
    fs::path dir = fs::temp_directory_path() /
                   ("acehigh-resources-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<HeadlessApp> app;
    int decodes = 0;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures" / "UI");
        HeadlessApp::Options o;
        o.assetDir = dir.string();
        app = std::make_unique<HeadlessApp>(o);
        app->engine().SetResourceBackend(std::make_unique<CountingResources>(&decodes));
    }
    void TearDown() override {
        app.reset();
        // The search list and asset folder are static and outlast the app, so values set by one
        // test are replaced here. The error_code overload below keeps a failed removal from
        // throwing.
        Resources::SetAssetSearch({});
        Resources::SetAssetDir(dir.string());
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

TEST_F(ResourcesTest, AFolderOrAMissingFileAtTheBytesPathIsAFailureNotAThrow) {
    // A folder with the resource's file name exists on disk but cannot be read as a file.
    fs::create_directories(dir / "gameTexts.bytes");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadBytes("gameTexts"));
    EXPECT_FALSE(Resources::LoadBytes("gameTexts"));
    EXPECT_FALSE(Resources::LoadBytes("other"));
    EXPECT_EQ(log.count("Cannot read resource gameTexts"), 1u) << "reported once";
    EXPECT_TRUE(log.contains("is a folder"));
    EXPECT_TRUE(log.contains("Cannot read resource other"));

    Write("texts.bytes", "abc");
    const auto bytes = Resources::LoadBytes("texts");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abc");
}

TEST_F(ResourcesTest, AnUnreadableAssetFolderIsOneLineNamingEveryFolderSearched) {
    LogCapture log;
    Resources::SetAssetSearch({"/opt/game/assets", "/no/such/assets"});
    Resources::SetAssetDir("/no/such/assets");
    EXPECT_FALSE(Resources::assetDirUsable());
    for (const char* p : {"UI/white", "BG/0", "UI/logo", "UI/fade"})
        EXPECT_EQ(Resources::Load(p), nullptr);
    EXPECT_EQ(Resources::LoadClip("sounds/click"), nullptr);
    EXPECT_FALSE(Resources::LoadBytes("gameTexts"));
    // Six loads fail above, four pictures, a clip and a bytes file, yet the bad folder is reported
    // once instead of once for each resource.
    ASSERT_EQ(log.lines().size(), 1u) << log.lines().back();
    EXPECT_NE(log.lines()[0].find("/opt/game/assets, /no/such/assets"), std::string::npos)
        << log.lines()[0];
}

TEST_F(ResourcesTest, PicturesThatCannotBeUsedBecomePlaceholdersReportedOnce) {
    Write("pictures/UI/good.png", PngBytes(40, 30));
    Write("pictures/UI/cut.png", PngBytes(130, 80, false));
    Write("pictures/UI/text.png", "not a picture at all");
    LogCapture log;

    const SpriteRef good = Resources::Load("UI/good");
    ASSERT_NE(good, nullptr);
    EXPECT_FALSE(good->placeholder);
    EXPECT_EQ(good->width, 40);

    for (int i = 0; i < 3; ++i) {
        const SpriteRef cut = Resources::Load("UI/cut");
        ASSERT_NE(cut, nullptr);
        EXPECT_TRUE(cut->placeholder);
        EXPECT_EQ(cut->width, 130) << "keeps the picture's size, so a sheet still cuts";
        Resources::UnloadUnusedAssets();
    }
    EXPECT_EQ(log.count("Picture UI/cut cannot be used (the file is cut short)"), 1u);
    // A deck sheet cut short still gives its 52 cells, each plainly a placeholder.
    const auto cells = Resources::LoadSheet("UI/cut", 13, 4);
    ASSERT_EQ(cells.size(), 52u);
    EXPECT_TRUE(cells[17]->placeholder);
    // The placeholder keeps the 130 pixels from the header, so 13 columns give cells 10 wide.
    EXPECT_EQ(cells[17]->width, 10);

    EXPECT_TRUE(Resources::Load("UI/text")->placeholder);
    EXPECT_TRUE(log.contains("Picture UI/text cannot be used (not a PNG file)"));
    // A missing file gives null, unlike a damaged one, which gives a placeholder.
    EXPECT_EQ(Resources::Load("UI/none"), nullptr);
    EXPECT_EQ(Resources::Load("UI/none"), nullptr);
    EXPECT_EQ(log.count("Missing picture: UI/none"), 1u);
    EXPECT_EQ(decodes, 1) << "only the good picture is decoded";
}

TEST_F(ResourcesTest, PicturesOverTheSideLimitAreRefusedBeforeDecoding) {
    Write("pictures/UI/huge.png", PngBytes(20000, 20000));
    // One pixel over on a single side is enough to be refused, while a picture of exactly the
    // limit on both sides is still decoded.
    Write("pictures/UI/wide.png", PngBytes(kMaxPictureSide + 1, 10));
    Write("pictures/UI/limit.png", PngBytes(kMaxPictureSide, kMaxPictureSide));
    LogCapture log;
    const SpriteRef huge = Resources::Load("UI/huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_TRUE(huge->placeholder);
    EXPECT_LE(huge->width, kMaxPictureSide);
    EXPECT_TRUE(log.contains("Picture UI/huge is 20000x20000 pixels, more than 8192 a side"));
    EXPECT_TRUE(Resources::Load("UI/wide")->placeholder);
    EXPECT_EQ(decodes, 0);
    EXPECT_FALSE(Resources::Load("UI/limit")->placeholder);
    EXPECT_EQ(decodes, 1);
}

TEST_F(ResourcesTest, SliceBordersAreClampedToTheirPicture) {
    Write("pictures/UI/box.png", PngBytes(50, 30));
    Write("pictures/UI/fits.png", PngBytes(50, 30));
    Write("pictures/UI/odd.png", PngBytes(50, 30));
    Write("pictures/slices.txt", "UI/box 40 40 40 40\nUI/fits 10 5 10 5\nUI/odd -4 20 60 -1\n");
    LogCapture log;
    using B = std::array<int, 4>;
    // Values 0 and 2 share the width, 1 and 3 the height, and the earlier of each pair is served
    // first. For 40 40 40 40 in 50x30, the width gives 40 and leaves 10; the height cuts 40 to 30
    // and leaves 0. The extra parentheses keep the macro from splitting at the commas.
    EXPECT_EQ(Resources::Load("UI/box")->border, (B{40, 30, 10, 0}));
    EXPECT_EQ(Resources::Load("UI/fits")->border, (B{10, 5, 10, 5}));
    // Negative values become 0 first, so the third value may take the full width: 60 is cut to 50.
    EXPECT_EQ(Resources::Load("UI/odd")->border, (B{0, 20, 50, 0}));
    EXPECT_EQ(log.count("do not fit"), 2u);
    for (const char* p : {"UI/box", "UI/fits", "UI/odd"}) {
        const B b = Resources::Load(p)->border;
        EXPECT_LE(b[0] + b[2], 50) << p;
        EXPECT_LE(b[1] + b[3], 30) << p;
    }
}

}  // namespace
}  // namespace eng
