/*
 * Runs one sequence of typed writes, reads and deletes against the in-memory store and the SQLite
 * one, so both must answer alike. The file-backed tests go on to reopening a file, starting from
 * one that is no database and giving a path that cannot be opened. StoreFile gives each of these a
 * fresh directory and clears it afterwards. The last test uses the static Prefs calls with no
 * engine running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/log.h"
#include "platform/store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

struct StoreFile : ::testing::Test {
    fs::path dir;
    std::string file;
    void SetUp() override {
        // The test's name in the path keeps tests apart; the removal below clears what an
        // interrupted run left behind.
        dir = fs::temp_directory_path() /
              ("acehigh-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

void CheckTyped(SettingsStore& s) {
    s.SetInt("TotalGold", 250);
    s.SetFloat("MusicVolume", 0.25f);
    s.SetString("PlayerName", "Zoë");
    EXPECT_TRUE(s.HasKey("TotalGold"));
    EXPECT_FALSE(s.HasKey("Nope"));
    EXPECT_EQ(s.GetInt("TotalGold", 0), 250);
    EXPECT_FLOAT_EQ(s.GetFloat("MusicVolume", 1), 0.25f);
    EXPECT_EQ(s.GetString("PlayerName", ""), "Zoë");
    // Another type than stored, or no key: the default.
    EXPECT_EQ(s.GetInt("MusicVolume", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("PlayerName", 9), 9);
    EXPECT_EQ(s.GetString("TotalGold", "d"), "d");
    EXPECT_EQ(s.GetInt("Missing", 7), 7);
    // Storing under a used key replaces value and type together, so the integer 250 is gone and
    // the read gives 3.
    s.SetString("TotalGold", "now a string");
    EXPECT_EQ(s.GetInt("TotalGold", 3), 3);
    s.DeleteKey("PlayerName");
    EXPECT_FALSE(s.HasKey("PlayerName"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("MusicVolume"));
}

TEST(MemoryStoreTest, TypedValuesAndDefaults) {
    MemoryStore s;
    CheckTyped(s);
}

TEST_F(StoreFile, TypedValuesAndDefaults) {
    SqliteStore s(file);
    ASSERT_FALSE(s.inMemoryFallback());
    CheckTyped(s);
}

TEST_F(StoreFile, ValuesSurviveReopeningTheFile) {
    {
        // The inner scope ends this store before the second one opens the same file.
        SqliteStore s(file);
        s.SetInt("StatHandsWon", 42);
        s.SetString("PlayerName", "O'Brien; DROP TABLE prefs;--");
    }
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("StatHandsWon", 0), 42);
    EXPECT_EQ(again.GetString("PlayerName", ""), "O'Brien; DROP TABLE prefs;--");
}

TEST_F(StoreFile, GarbageFileIsMovedAsideAndDefaultsLoad) {
    {
        std::ofstream f(file, std::ios::binary);
        // The bytes start 0, 239, 222, which is not SQLite's header text, and are the same on
        // every run.
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 7919) & 0xff));
    }
    LogCapture log;
    SqliteStore s(file);
    EXPECT_FALSE(s.inMemoryFallback());
    EXPECT_EQ(s.GetInt("TotalGold", 5), 5);
    ASSERT_FALSE(s.movedAsideTo().empty());
    EXPECT_TRUE(fs::exists(s.movedAsideTo()));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("moved it to"));
    s.SetInt("TotalGold", 9);
    EXPECT_EQ(s.GetInt("TotalGold", 0), 9);
}

TEST_F(StoreFile, UnusablePathFallsBackToMemory) {
    LogCapture log;
    // SQLite creates a missing file but not a missing directory, so this open fails.
    SqliteStore s((dir / "no-such-dir" / "x.db").string());
    EXPECT_TRUE(s.inMemoryFallback());
    s.SetInt("A", 1);
    EXPECT_EQ(s.GetInt("A", 0), 1);
}

TEST(PrefsTest, WithoutAnEngineReadsGiveDefaultsAndWritesDoNothing) {
    Prefs::SetInt("X", 3);
    EXPECT_EQ(Prefs::GetInt("X", 11), 11);
    EXPECT_FALSE(Prefs::HasKey("X"));
}

}  // namespace
}  // namespace eng
