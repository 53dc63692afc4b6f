#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// Builds language pack bytes field by field, big-endian like the format.
struct PackBytes {
    std::vector<std::uint8_t> bytes;

    PackBytes& Int(std::int32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
        }
        return *this;
    }
    PackBytes& Raw(std::initializer_list<std::uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    PackBytes& RawString(std::string_view raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    // An ID record: skipped field, length, UTF-8 bytes, skipped field.
    PackBytes& Id(std::string_view utf8) {
        Int(0).Int(static_cast<std::int32_t>(utf8.size())).RawString(utf8);
        return Int(0);
    }
    // A text: unit count, then the big-endian units.
    PackBytes& Text(std::u16string_view units) {
        Int(static_cast<std::int32_t>(units.size()));
        for (char16_t u : units)
            Raw({static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u & 0xFF)});
        return *this;
    }
    // A language block with an empty skipped block and no extra blocks.
    PackBytes& Language(std::initializer_list<std::u16string_view> texts) {
        Int(0);
        for (auto t : texts) Text(t);
        return Int(0);
    }
};
