#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Debug lines (one per text of the language pack, thousands a start) reach
// the file and the terminal only when verbose; captures see every line.
enum class LogLevel { Debug, Info, Warning, Error };

// Writes one line to the log file (when one is open) and, for warnings and
// errors or when verbose, to stderr. The file is buffered: a warning or an
// error flushes it, and so do FlushLog, CloseLogFile and the process's exit.
void Log(std::string_view line);
void LogDebug(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);
void Log(LogLevel level, std::string_view line);

// Opens the log file; later lines are appended to it. Called once at start-up.
// A file that reaches kLogRotateBytes is renamed to PATH.1 (replacing the
// older one) and a new file is started.
void OpenLogFile(const std::string& path);
void CloseLogFile();
void FlushLog();
inline constexpr std::size_t kLogRotateBytes = 1024 * 1024;

// Every line on stderr too, not only warnings and errors (--verbose).
void SetLogVerbose(bool verbose);

// Collects every line logged while it lives (tests read them back).
// Nested captures each see every line; the console is kept quiet meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    // Lines that contain the text.
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void Log(LogLevel level, std::string_view line);
    std::vector<std::string> lines_;
};

}  // namespace eng
