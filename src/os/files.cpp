/*
 * Reads whole files into memory and replaces files through a temporary, reporting failures as text
 * in an optional `why`. A write first asks IsReplaceableFile about the target, then fills, flushes
 * and closes a temporary beside it and renames that into place. That order matters: the old
 * content stays until the new is complete. Errno() reads the current errno, so it has to be taken
 * before another system call can change it.
 */
#include "os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

void Say(std::string* why, const std::string& text) {
    if (why != nullptr) *why = text;
}

std::string Errno() {
    return std::strerror(errno);
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

}  // namespace

bool IsReplaceableFile(const std::string& path, std::string* why) {
    if (path.empty()) {
        Say(why, "no file name");
        return false;
    }
    struct stat st {};
    // Plain stat would follow a link and report its target, so a link could then pass for a
    // regular file.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        Say(why, Errno());
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    Say(why, std::string("is ") + KindOf(st.st_mode) + ", not a regular file");
    return false;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& file, std::string* why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Say(why, errno == ENOENT ? "no such file" : Errno());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // `st` starts zeroed, so after a failed fstat it is no folder and the errno text is
        // chosen.
        Say(why, S_ISDIR(st.st_mode) ? "is a folder, not a file" : Errno());
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    // The size only saves reallocations; the loop reads to the end whatever fstat said.
    if (S_ISREG(st.st_mode)) data.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Say(why, "read error: " + Errno());
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    ::close(fd);
    return data;
}

bool WriteFileAtomically(const std::string& file, const void* data, std::size_t size,
                         std::string* why) {
    if (!IsReplaceableFile(file, why)) return false;
    // The temporary is made new (never opened through a link or over
    // something else that sits at its name), so nothing outside `file` is
    // written. A stale one of this process's number is a regular file left
    // by a crash and goes first.
    const std::string temp = file + ".part" + std::to_string(::getpid());
    // Anything but a regular file at this name is left alone, and O_EXCL then makes the open fail.
    if (IsReplaceableFile(temp)) ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Say(why, Errno());
        return false;
    }
    // Callers pass Errno() as the argument, so its text is made before close and unlink can alter
    // errno.
    auto fail = [&](const std::string& what) {
        Say(why, what);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? Errno() : "nothing could be written");
        // A write may take only part: of 10 bytes, 6 written leave 4 to send from p + 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(Errno());
    const int closed = ::close(fd);
    // This failure bypasses `fail`, which would close the descriptor a second time.
    if (closed != 0) {
        Say(why, Errno());
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        Say(why, Errno());
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
