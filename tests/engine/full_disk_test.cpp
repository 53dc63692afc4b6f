// The settings store on a real, small file system filled to a chosen number
// of free bytes: at start-up and in the middle of a session, with the room
// given back or not. Needs the right to mount a tmpfs (root); elsewhere each
// case is skipped with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/raw_db.h"
#include "os/store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using storetest::RawDb;

constexpr std::size_t kDiskBytes = 1024 * 1024;
constexpr std::size_t kPage = 4096;

enum class When { AtStartUp, MidSession };

struct Case {
    std::size_t freeBytes;
    When when;
    bool roomReturns;
};

std::string Describe(const Case& c) {
    return std::to_string(c.freeBytes / 1024) + "KFree" +
           (c.when == When::AtStartUp ? "AtStartUp" : "MidSession") +
           (c.roomReturns ? "RoomReturns" : "StaysFull");
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    return Describe(info.param);
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << Describe(c);
}

// The game's data as the tests model it: what the file should hold.
using Model = std::map<std::string, std::variant<int, std::string>>;

class SmallDisk : public ::testing::TestWithParam<Case> {
protected:
    fs::path root;
    std::string file;
    int filler = -1;

    void SetUp() override {
        root = fs::temp_directory_path() / ("acehigh-small-disk-" + std::to_string(getpid()));
        fs::create_directories(root);
        // A mount namespace of this process's own: the tmpfs goes with it.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            GTEST_SKIP() << "cannot make a mount namespace (" << std::strerror(errno)
                         << "): the small-disk cases need root";
        }
        const std::string size = "size=" + std::to_string(kDiskBytes);
        if (::mount("tmpfs", root.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs (" << std::strerror(errno)
                         << "): the small-disk cases need root";
        }
        file = (root / "settings.db").string();
    }
    void TearDown() override {
        if (filler >= 0) ::close(filler);
        ::umount2(root.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static std::size_t FreeBytes(const fs::path& at) {
        struct statvfs st {};
        ::statvfs(at.c_str(), &st);
        return static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
    }
    // Fills the disk to the byte, then gives back the free bytes asked for.
    void Leave(std::size_t freeBytes) {
        if (filler < 0) {
            filler = ::open((root / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        ASSERT_GE(filler, 0);
        const std::vector<char> chunk(kPage, 'x');
        while (::write(filler, chunk.data(), chunk.size()) > 0) {
        }
        ASSERT_EQ(errno, ENOSPC);
        const off_t size = ::lseek(filler, 0, SEEK_END);
        ASSERT_EQ(::ftruncate(filler, size - static_cast<off_t>(freeBytes)), 0);
        ASSERT_EQ(FreeBytes(root), freeBytes);
    }
    void GiveRoomBack() { ASSERT_EQ(::ftruncate(filler, 0), 0); }

    static SqliteStoreOptions Options() {
        SqliteStoreOptions o;
        o.busyTimeoutMs = 100;
        o.retryIntervalMs = 0;
        o.holdMs = 0;
        return o;
    }
    // A profile as a long career leaves it: counters, settings, a full hand history.
    static void Career(SettingsStore& s, Model& m) {
        for (int i = 0; i < 80; ++i) Put(s, m, "Stat" + std::to_string(i), 1000 + i);
        for (int i = 0; i < 50; ++i) Put(s, m, "HandHistory" + std::to_string(i), Text(i, 600));
        Put(s, m, "PlayerName", std::string("Ana"));
        Put(s, m, "Language", 3);
    }
    // One hand: counters, its record and the next hand's snapshot, then its save point.
    static void Hand(SettingsStore& s, Model& m, int hand) {
        Put(s, m, "StatHandsPlayed", hand);
        Put(s, m, "Stat" + std::to_string(hand % 80), hand * 7);
        Put(s, m, "HandHistory" + std::to_string(hand % 50), Text(hand, 700));
        Put(s, m, "MatchSnapshot", Text(hand * 3, 300));
        s.SavePoint();
        s.EndFrame();
    }
    static void Put(SettingsStore& s, Model& m, const std::string& key, int v) {
        s.SetInt(key, v);
        m[key] = v;
    }
    static void Put(SettingsStore& s, Model& m, const std::string& key, const std::string& v) {
        s.SetString(key, v);
        m[key] = v;
    }
    static std::string Text(int seed, std::size_t length) {
        std::string t;
        unsigned x = static_cast<unsigned>(seed) * 2654435761u + 1;
        while (t.size() < length) {
            x = x * 1103515245u + 12345u;
            t += static_cast<char>('a' + (x >> 16) % 26);
        }
        return t;
    }
    static void ExpectStoreHolds(SettingsStore& s, const Model& m) {
        for (const auto& [key, v] : m) {
            if (const int* i = std::get_if<int>(&v))
                EXPECT_EQ(s.GetInt(key, -1), *i) << key;
            else
                EXPECT_EQ(s.GetString(key, "?"), std::get<std::string>(v)) << key;
        }
    }
    // The file, read behind the store's back, as the model's types.
    Model FileState() {
        RawDb raw(file);
        EXPECT_TRUE(raw.ok());
        EXPECT_EQ(raw.Integrity(), "ok");
        Model out;
        for (const auto& [key, v] : raw.Rows()) {
            if (const long long* i = std::get_if<long long>(&v))
                out[key] = static_cast<int>(*i);
            else if (const std::string* t = std::get_if<std::string>(&v))
                out[key] = *t;
        }
        return out;
    }
};

TEST_P(SmallDisk, TheFileAfterQuitIsTheSessionsLastStateWheneverTheDataFits) {
    const Case c = GetParam();
    Model m;
    {
        SqliteStore s(file, Options());
        Career(s, m);
    }
    // The state of the last write that worked: the file must hold it, whole.
    Model saved = m;
    std::unique_ptr<SqliteStore> s;
    if (c.when == When::AtStartUp) {
        Leave(c.freeBytes);
        s = std::make_unique<SqliteStore>(file, Options());
        // What the player is shown is their own profile, not a fresh one.
        EXPECT_FALSE(s->inMemoryFallback());
        ExpectStoreHolds(*s, m);
    } else {
        s = std::make_unique<SqliteStore>(file, Options());
        for (int h = 1; h <= 10; ++h) Hand(*s, m, h);
        EXPECT_EQ(s->saveTrouble(), SaveTrouble::None);
        saved = m;
        Leave(c.freeBytes);
    }
    bool everFull = false;
    for (int h = 11; h <= 60; ++h) {
        Hand(*s, m, h);
        everFull = everFull || s->saveTrouble() == SaveTrouble::DiskFull;
        EXPECT_NE(s->saveTrouble(), SaveTrouble::IoError) << "hand " << h;
        if (s->saveTrouble() == SaveTrouble::None) saved = m;
    }
    if (c.freeBytes == 0) {
        EXPECT_TRUE(everFull) << "the notice names a full disk";
    }
    if (c.freeBytes >= 100 * 1024) {
        EXPECT_FALSE(everFull) << "the game filled a disk with room for its data";
    }
    if (c.roomReturns) {
        GiveRoomBack();
        for (int h = 61; h <= 70; ++h) Hand(*s, m, h);
        EXPECT_EQ(s->saveTrouble(), SaveTrouble::None);
    }
    s.reset();                           // quit
    if (!c.roomReturns) GiveRoomBack();  // to read it
    const Model inFile = FileState();
    if (c.roomReturns || c.freeBytes >= 100 * 1024) {
        EXPECT_TRUE(inFile == m) << "the session's last state is lost";
    } else {
        // No room for it: the file is whole, at the last write that worked
        // (or the one at quit).
        EXPECT_TRUE(inFile == saved || inFile == m) << "the file holds a state never written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, SmallDisk,
    ::testing::Values(
        Case{0, When::AtStartUp, false}, Case{0, When::AtStartUp, true},
        Case{0, When::MidSession, false}, Case{0, When::MidSession, true},
        Case{16 * 1024, When::AtStartUp, false}, Case{16 * 1024, When::AtStartUp, true},
        Case{16 * 1024, When::MidSession, false}, Case{16 * 1024, When::MidSession, true},
        Case{100 * 1024, When::AtStartUp, false}, Case{100 * 1024, When::AtStartUp, true},
        Case{100 * 1024, When::MidSession, false}, Case{100 * 1024, When::MidSession, true},
        Case{500 * 1024, When::AtStartUp, false}, Case{500 * 1024, When::AtStartUp, true},
        Case{500 * 1024, When::MidSession, false}, Case{500 * 1024, When::MidSession, true}),
    Name);

}  // namespace
}  // namespace eng
