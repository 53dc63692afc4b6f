#pragma once

#include <string>

#include "engine/sprite.h"

// Picture n of a numbered folder ("Avatars/", "BG/", ...). A number without a
// picture falls back to picture 0 with one log line, so a stored value out of
// range never leaves a seat or the table without its picture.
eng::SpriteRef LoadNumberedPicture(const std::string& folder, int index);

// The number whose picture exists: index itself, or 0 (logged) when it has none.
int ExistingPictureIndex(const std::string& folder, int index);
