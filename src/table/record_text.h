#pragma once

#include <climits>
#include <cstdlib>
#include <string>

// The longest player name a record keeps, in bytes: the same limit where a
// name is seated, written and read back, so a record never holds a name it
// cannot read again.
inline constexpr std::size_t kLongestName = 256;

// The name cut to kLongestName bytes, on a character boundary (UTF-8).
inline std::string FitName(const std::string& name) {
    if (name.size() <= kLongestName) return name;
    std::size_t end = kLongestName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// The text form of the records the table keeps in the settings store: words
// separated by single spaces, strings with space, '%' and control characters
// written as %XX, so any name survives the trip.
class RecordWriter {
public:
    RecordWriter& Int(long long v) {
        Sep();
        text_ += std::to_string(v);
        return *this;
    }
    RecordWriter& Str(const std::string& s) {
        static const char* kHex = "0123456789ABCDEF";
        Sep();
        if (s.empty()) text_ += '%';  // a lone % is the empty string
        for (const char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (c <= ' ' || c == '%' || c == 0x7f) {
                text_ += '%';
                text_ += kHex[c >> 4];
                text_ += kHex[c & 15];
            } else {
                text_ += static_cast<char>(c);
            }
        }
        return *this;
    }
    RecordWriter& Name(const std::string& s) { return Str(FitName(s)); }
    const std::string& text() const { return text_; }

private:
    void Sep() {
        if (!text_.empty()) text_ += ' ';
    }
    std::string text_;
};

// Reads what RecordWriter wrote. Any word that is missing or not of its kind
// sets failed(); the values read after that are 0 and empty.
class RecordReader {
public:
    explicit RecordReader(const std::string& text) : text_(text) {}

    long long Int(long long lo, long long hi) {
        const std::string w = Word();
        if (failed_ || w.empty()) return Failed();
        char* end = nullptr;
        const long long v = std::strtoll(w.c_str(), &end, 10);
        if (end == nullptr || *end != '\0' || v < lo || v > hi) return Failed();
        return v;
    }
    std::string Str(std::size_t maxBytes) {
        const std::string w = Word();
        if (failed_ || w.empty()) return FailedStr();
        if (w == "%") return {};
        std::string out;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (w[i] != '%') {
                out += w[i];
                continue;
            }
            if (i + 2 >= w.size()) return FailedStr();
            const std::string hex = w.substr(i + 1, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (end == nullptr || *end != '\0' || hex.find_first_of("+- ") != std::string::npos)
                return FailedStr();
            out += static_cast<char>(v);
            i += 2;
        }
        if (out.size() > maxBytes) return FailedStr();
        return out;
    }
    // A player's name; a longer one (written before the limit) is cut, not refused.
    std::string Name() { return FitName(Str(kLongestName * 64)); }
    // A counter: any whole number from 0 up, clamped to hi, so a count at
    // its limit reads as the limit instead of making the record unreadable.
    long long Count(long long hi) {
        const long long v = Int(0, LLONG_MAX);
        return v > hi ? hi : v;
    }
    bool failed() const { return failed_; }
    // For a value that reads well but cannot be (a card twice, a seat unknown).
    void Fail() { failed_ = true; }
    // Everything was read and nothing is left over.
    bool Finished() { return !failed_ && Word().empty() && !failed_; }

private:
    std::string Word() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
        return text_.substr(start, pos_ - start);
    }
    long long Failed() {
        failed_ = true;
        return 0;
    }
    std::string FailedStr() {
        failed_ = true;
        return {};
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};
