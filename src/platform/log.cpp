/*
 * Sends each logged line to the live captures, or to stderr when there are none, and also to the
 * log file while one is open. The captures sit in a shared list that they join when constructed
 * and leave when destroyed.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace eng {
namespace {

std::FILE* gLogFile = nullptr;
std::vector<LogCapture*> gCaptures;

}  // namespace

void Log(std::string_view line) {
    for (LogCapture* capture : gCaptures) capture->lines_.emplace_back(line);
    if (gCaptures.empty()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (gLogFile != nullptr) {
        std::fprintf(gLogFile, "%.*s\n", static_cast<int>(line.size()), line.data());
        // Flushed after each line, so the last one is already in the file if the process then
        // dies.
        std::fflush(gLogFile);
    }
}

void OpenLogFile(const std::string& path) {
    CloseLogFile();
    gLogFile = std::fopen(path.c_str(), "a");
}

void CloseLogFile() {
    if (gLogFile != nullptr) std::fclose(gLogFile);
    gLogFile = nullptr;
}

LogCapture::LogCapture() { gCaptures.push_back(this); }

LogCapture::~LogCapture() { std::erase(gCaptures, this); }

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace eng
