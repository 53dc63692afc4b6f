/*
 * Builds a picture's path from folder and number, checks that it exists before loading, and lets 0
 * through unchecked as the last fallback.
 */
#include "progress/pictures.h"

#include "engine/resources.h"
#include "os/log.h"

int ExistingPictureIndex(const std::string& folder, int index) {
    if (index == 0 || eng::Resources::Exists(folder + std::to_string(index))) return index;
    eng::Log("No picture " + folder + std::to_string(index) + "; using " + folder + "0");
    return 0;
}

eng::SpriteRef LoadNumberedPicture(const std::string& folder, int index) {
    return eng::Resources::Load(folder + std::to_string(ExistingPictureIndex(folder, index)));
}
