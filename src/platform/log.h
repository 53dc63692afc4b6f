#pragma once

#include <vector>
#include <string>
#include <string_view>

namespace eng {

// Writes one line to stderr and to the log file (when one is open).
void Log(std::string_view line);

// Opens the log file; later lines are appended to it. Called once at start-up.
void OpenLogFile(const std::string& path);
void CloseLogFile();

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
    void clear() { lines_.clear(); }

private:
    friend void Log(std::string_view line);
    std::vector<std::string> lines_;
};

}  // namespace eng
