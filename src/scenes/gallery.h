#pragma once

namespace eng {
class Engine;
}

// Registers the scene "gallery": every generated picture set page by page,
// and a page that plays each sound and music track on touch.
void RegisterGalleryScene(eng::Engine& engine);
