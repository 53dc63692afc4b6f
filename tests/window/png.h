#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG read back for checks: RGB pixels, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    bool ok() const { return width > 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture ReadPng(const std::string& file);

// Channels of a pixel.
inline int Red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xff);
}
inline int Green(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xff);
}
inline int Blue(std::uint32_t p) {
    return static_cast<int>(p & 0xff);
}
