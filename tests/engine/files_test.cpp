/*
 * Checks that atomic writes and the log file refuse targets that are not regular files, and harm
 * nothing while refusing. The kNotFiles table makes one such target per entry, and two tests loop
 * over it with their own name prefix. They compare the refusal's wording and then look at the
 * disk: the outside file must keep its text and a dangling link's target must not appear. The
 * other tests cover plain files, a link at the temporary name and log rotation.
 */
#include "os/files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "os/log.h"
#include "scratch_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A regular file outside the written path that links may point at: it must
// come out of every case untouched.
struct FilesTest : ScratchFolderTest {
    // Initialised while the fixture is constructed, so dir must have its value by then, before
    // SetUp.
    fs::path outside = dir / "outside.txt";
    void SetUp() override {
        ScratchFolderTest::SetUp();
        std::ofstream(outside, std::ios::binary) << "not the game's";
    }
};

// Something that is not a regular file, put at `at`; `kind` is how the
// refusal names it.
struct NotAFile {
    const char* name;
    // Goes into the expected message as "is " + kind + ", not a regular file", article included.
    const char* kind;
    std::function<void(const fs::path& at, const fs::path& outside)> make;
};

void BindSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must fit in sun_path. Copying one byte less than its size leaves the last zero of
    // addr{} as the terminator.
    std::strncpy(addr.sun_path, at.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);  // the socket's name stays in the folder
}

const NotAFile kNotFiles[] = {
    {"fifo", "a FIFO", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0644); }},
    {"folder", "a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    {"link to a file", "a symbolic link",
     [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
    {"dangling link", "a symbolic link",
     [](const fs::path& at, const fs::path& outside) {
         // The link's target does not exist, so a write that followed the link would create it;
         // the tests look for that name.
         fs::create_symlink(outside.string() + ".none", at);
     }},
    {"socket", "a socket", [](const fs::path& at, const fs::path&) { BindSocket(at); }},
};

TEST_F(FilesTest, OnlyARegularFileOrNothingMayBeReplaced) {
    const fs::path file = dir / "shot.png";
    // A missing file is fine to replace, while the empty path further down is refused.
    EXPECT_TRUE(IsReplaceableFile(file.string())) << "absent";
    std::ofstream(file) << "old";
    EXPECT_TRUE(IsReplaceableFile(file.string())) << "a regular file";
    std::string why;
    EXPECT_FALSE(IsReplaceableFile("/dev/null", &why));
    EXPECT_EQ(why, "is a character device, not a regular file");
    EXPECT_FALSE(IsReplaceableFile("", &why));
}

TEST_F(FilesTest, AnAtomicWriteRefusesWhatIsNotARegularFileAndTouchesNothingElse) {
    for (const NotAFile& c : kNotFiles) {
        SCOPED_TRACE(c.name);
        const fs::path at = dir / (std::string("target-") + c.name);
        c.make(at, outside);
        // symlink_status looks at the link itself; status would follow it and report a regular
        // file or nothing at all.
        const auto before = fs::symlink_status(at).type();
        std::string why;
        EXPECT_FALSE(WriteFileAtomically(at.string(), "PNG", 3, &why));
        EXPECT_EQ(why, std::string("is ") + c.kind + ", not a regular file");
        EXPECT_EQ(fs::symlink_status(at).type(), before) << "left in place";
        EXPECT_EQ(Slurp(outside), "not the game's");
        EXPECT_FALSE(fs::exists(outside.string() + ".none"));
    }
    // Nothing but the cases and the outside file: no temporary left behind.
    std::size_t entries = 0;
    // Five cases and outside.txt make 6 entries; a temporary left behind would make it 7.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, std::size(kNotFiles) + 1);
}

TEST_F(FilesTest, AnAtomicWriteReplacesARegularFileAndNeverFollowsALinkAtItsTemporaryName) {
    const fs::path file = dir / "shot.png";
    std::ofstream(file) << "old";
    // A link planted where the temporary goes must not lead the write outside.
    fs::create_symlink(outside, file.string() + ".part" + std::to_string(getpid()));
    std::string why;
    // The target is a regular file, yet the write fails because its temporary name, such as
    // shot.png.part1234 for process 1234, is taken by the link.
    EXPECT_FALSE(WriteFileAtomically(file.string(), "new", 3, &why));
    EXPECT_EQ(Slurp(outside), "not the game's");
    EXPECT_EQ(Slurp(file), "old");
    // Removes the link, not what it points at. The same call then works, which shows that the link
    // was the one obstacle.
    fs::remove(file.string() + ".part" + std::to_string(getpid()));
    EXPECT_TRUE(WriteFileAtomically(file.string(), "new", 3, &why)) << why;
    EXPECT_EQ(Slurp(file), "new");
}

TEST_F(FilesTest, TheLogStaysOffWithOneLineWhenItsFileIsNotARegularFile) {
    for (const NotAFile& c : kNotFiles) {
        SCOPED_TRACE(c.name);
        const fs::path at = dir / (std::string("log-") + c.name);
        c.make(at, outside);
        LogCapture capture;
        OpenLogFile(at.string());  // a FIFO with no reader must not block here
        // Logged after the refusal: it must not bring a second "not used" line.
        LogWarning("a line for the file");
        CloseLogFile();
        EXPECT_EQ(capture.count("not used"), 1u);
        EXPECT_TRUE(capture.contains(std::string("is ") + c.kind));
        EXPECT_EQ(Slurp(outside), "not the game's");
        EXPECT_FALSE(fs::exists(outside.string() + ".none"));
    }
}

TEST_F(FilesTest, RotationStopsTheLogWhenTheOlderNameIsNotARegularFile) {
    const fs::path log = dir / "acehigh.log";
    fs::create_symlink(outside, log.string() + ".1");
    // Filled exactly to the limit, so that the next line makes a rotation due.
    std::ofstream(log, std::ios::binary) << std::string(kLogRotateBytes, 'y');
    LogCapture capture;
    OpenLogFile(log.string());
    LogWarning("after the rotation");
    CloseLogFile();
    EXPECT_EQ(capture.count("not used"), 1u);
    EXPECT_EQ(Slurp(outside), "not the game's");
    EXPECT_TRUE(fs::is_symlink(log.string() + ".1"));
    // An unchanged size shows that the line was not appended and the log was not cut.
    EXPECT_EQ(fs::file_size(log), kLogRotateBytes) << "the full file is left as it was";
}

}  // namespace
}  // namespace eng
