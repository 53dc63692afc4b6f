#pragma once

#include <array>
#include <memory>
#include <string>

namespace eng {

// A picture the engine can draw. Pictures cut from a sheet (deck faces) share
// the sheet's texture and carry their own source rectangle.
struct Sprite {
    std::string path;  // resource path it was loaded by, e.g. "Deck/0/17"
    int width = 0;     // size in pixels of the picture (not of the sheet)
    int height = 0;
    int srcX = 0;  // top-left of the picture inside its texture
    int srcY = 0;
    std::array<int, 4> border{};  // left, top, right, bottom insets kept unscaled when sliced
    bool opaque = false;          // no pixel of its texture is transparent: drawn without blending
    bool solid = false;           // every pixel is solidRgba: drawn as a filled rectangle
    std::array<unsigned char, 4> solidRgba{};
    std::shared_ptr<void> texture;  // backend data; null in the headless backend
    bool placeholder = false;       // stands in for a picture that could not be used
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace eng
