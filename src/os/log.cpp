#include "os/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "os/files.h"

namespace eng {
namespace {

// Lines wait in memory up to this size; a start-up that loads the language
// pack logs thousands of them.
constexpr std::size_t kBufferBytes = 64 * 1024;

std::FILE* gLogFile = nullptr;
std::string gLogPath;
std::size_t gFileBytes = 0;  // size of the open file, buffered lines included
std::string gBuffer;
bool gVerbose = false;
bool gExitHookSet = false;
std::vector<LogCapture*> gCaptures;

void WriteBuffer() {
    if (gLogFile == nullptr || gBuffer.empty()) return;
    std::fwrite(gBuffer.data(), 1, gBuffer.size(), gLogFile);
    std::fflush(gLogFile);
    gBuffer.clear();
}

long SizeOf(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(f);
    return size > 0 ? size : 0;
}

void Refuse(const std::string& path, const std::string& why) {
    LogWarning("Log file " + path + " not used: " + why + "; the log is off");
}

// Opens `path` for appending only when it is a regular file or absent: a
// FIFO would block the start, a device or a link would send the lines
// elsewhere. Says why in one line and returns null otherwise.
std::FILE* OpenForAppend(const std::string& path) {
    std::string why;
    if (!IsReplaceableFile(path, &why)) {
        Refuse(path, why);
        return nullptr;
    }
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Refuse(path, "not a regular file");
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (f == nullptr) ::close(fd);
    return f;
}

// Starts a new file, keeping the full one as PATH.1. Either name holding
// something other than a regular file turns the log off instead.
void Rotate() {
    WriteBuffer();
    if (gLogFile != nullptr) std::fclose(gLogFile);
    gLogFile = nullptr;
    gFileBytes = 0;
    const std::string older = gLogPath + ".1";
    std::string why;
    if (!IsReplaceableFile(older, &why)) {
        Refuse(older, why);
        return;
    }
    if (!IsReplaceableFile(gLogPath, &why)) {
        Refuse(gLogPath, why);
        return;
    }
    std::rename(gLogPath.c_str(), older.c_str());
    gLogFile = OpenForAppend(gLogPath);
}

}  // namespace

void Log(LogLevel level, std::string_view line) {
    for (LogCapture* capture : gCaptures) capture->lines_.emplace_back(line);
    if (level == LogLevel::Debug && !gVerbose) return;
    const bool urgent = level == LogLevel::Warning || level == LogLevel::Error;
    if (gCaptures.empty() && (urgent || gVerbose)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (gLogFile == nullptr) return;
    if (gFileBytes > 0 && gFileBytes + line.size() + 1 > kLogRotateBytes) Rotate();
    if (gLogFile == nullptr) return;
    gBuffer.append(line);
    gBuffer.push_back('\n');
    gFileBytes += line.size() + 1;
    if (urgent || gBuffer.size() >= kBufferBytes) WriteBuffer();
}

void Log(std::string_view line) {
    Log(LogLevel::Info, line);
}
void LogDebug(std::string_view line) {
    Log(LogLevel::Debug, line);
}
void LogWarning(std::string_view line) {
    Log(LogLevel::Warning, line);
}
void LogError(std::string_view line) {
    Log(LogLevel::Error, line);
}

void OpenLogFile(const std::string& path) {
    CloseLogFile();
    gLogPath = path;
    gLogFile = OpenForAppend(path);
    if (gLogFile == nullptr) return;
    gFileBytes = static_cast<std::size_t>(SizeOf(gLogFile));
    if (gFileBytes >= kLogRotateBytes) Rotate();
    if (!gExitHookSet) {
        gExitHookSet = true;
        std::atexit(FlushLog);
    }
}

void CloseLogFile() {
    WriteBuffer();
    if (gLogFile != nullptr) std::fclose(gLogFile);
    gLogFile = nullptr;
    gBuffer.clear();
    gFileBytes = 0;
}

void FlushLog() {
    WriteBuffer();
}

void SetLogVerbose(bool verbose) {
    gVerbose = verbose;
}

LogCapture::LogCapture() {
    gCaptures.push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(gCaptures, this);
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

std::size_t LogCapture::count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace eng
