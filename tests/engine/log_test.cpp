/*
 * Drives the process-wide log through a real file and through descriptor 2, then compares exact
 * bytes. LogFileTest opens its log inside the folder that ScratchFolderTest prepares, and its
 * tests read it back with Slurp. Stderr swaps the terminal for a file while a callback runs, so
 * the same log calls can be checked on both outputs.
 */
#include "os/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A log file of the test's own; the process-wide log is closed and quiet again afterwards.
struct LogFileTest : ScratchFolderTest {
    fs::path file = dir / "acehigh.log";
    void TearDown() override {
        SetLogVerbose(false);
        ScratchFolderTest::TearDown();
    }
};

TEST_F(LogFileTest, LinesAreBufferedUntilAWarningAFlushOrTheClose) {
    OpenLogFile(file.string());
    Log("Translated string: Fold");
    EXPECT_EQ(Slurp(file), "") << "an ordinary line waits in memory";
    LogWarning("Missing picture: UI/x");
    EXPECT_EQ(Slurp(file), "Translated string: Fold\nMissing picture: UI/x\n");
    Log("after");
    FlushLog();
    // The first two lines take 24 + 22 = 46 bytes with their newlines, so this offset shows just
    // what the flush added. "after" and its newline move the next offset to 52.
    EXPECT_EQ(Slurp(file).substr(46), "after\n");
    Log("last");
    CloseLogFile();
    EXPECT_EQ(Slurp(file).substr(52), "last\n");
}

TEST_F(LogFileTest, TheFileRotatesAtOneMegabyteKeepingOneOlderFile) {
    const std::string line(99, 'x');  // 100 bytes with its newline
    OpenLogFile(file.string());
    for (int i = 0; i < 25000; ++i) Log(line);  // 2.5 MB: two rotations
    CloseLogFile();
    ASSERT_TRUE(fs::exists(file));
    ASSERT_TRUE(fs::exists(dir / "acehigh.log.1"));
    EXPECT_FALSE(fs::exists(dir / "acehigh.log.2"));
    EXPECT_LE(fs::file_size(dir / "acehigh.log.1"), kLogRotateBytes);
    EXPECT_GT(fs::file_size(dir / "acehigh.log.1"), kLogRotateBytes - 200);
    // kLogRotateBytes / 100 * 100 rounds down to whole lines, the size of a file when it rotates.
    // The second rotation replaces the first older file, so its size is added by calculation: two
    // full files plus the live one must give 25000 * 100 bytes, or a line was lost.
    EXPECT_EQ(fs::file_size(file) + 2 * (kLogRotateBytes / 100 * 100), 2'500'000u);

    // A full file left by an earlier run is moved aside when the log opens.
    { std::ofstream(file, std::ios::binary) << std::string(kLogRotateBytes, 'y'); }
    OpenLogFile(file.string());
    LogWarning("new run");
    EXPECT_EQ(Slurp(file), "new run\n");
    EXPECT_EQ(fs::file_size(dir / "acehigh.log.1"), kLogRotateBytes);
}

// What reaches stderr while `body` runs.
template <class F>
std::string Stderr(const fs::path& into, F body) {
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    close(fd);
    body();
    // Output still held by stdio has to leave before descriptor 2 is put back, or it would miss
    // the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return Slurp(into);
}

TEST_F(LogFileTest, TheTerminalShowsOnlyWarningsAndErrorsUnlessVerbose) {
    OpenLogFile(file.string());
    const std::string quiet = Stderr(dir / "err1", [] {
        Log("String: TID_FOLD");
        LogWarning("Missing sound: sounds/x");
        LogError("Cannot write screenshot a.png");
    });
    EXPECT_EQ(quiet, "Missing sound: sounds/x\nCannot write screenshot a.png\n");
    SetLogVerbose(true);
    const std::string verbose = Stderr(dir / "err2", [] { Log("String: TID_FOLD"); });
    EXPECT_EQ(verbose, "String: TID_FOLD\n");
    CloseLogFile();
    EXPECT_EQ(Slurp(file),
              "String: TID_FOLD\nMissing sound: sounds/x\nCannot write screenshot a.png\nString: "
              "TID_FOLD\n")
        << "the file keeps every line";
}

}  // namespace
}  // namespace eng
