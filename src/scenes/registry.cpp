/*
 * Registers the scenes whose headers exist at compile time and picks the one to open with. The
 * __has_include tests set one macro per header, and both functions branch on those macros, so an
 * absent header drops its call instead of breaking the build.
 */
#include "scenes/registry.h"

#include "engine/engine.h"

// Each scene file declares Register<Name>Scene(eng::Engine&) in its header;
// a scene is registered as soon as its file exists.
#if __has_include("scenes/gallery.h")
#include "scenes/gallery.h"
#define ACEHIGH_HAS_GALLERY 1
#endif
#if __has_include("scenes/startup.h")
#include "scenes/startup.h"
#define ACEHIGH_HAS_STARTUP 1
#endif
#if __has_include("scenes/menu.h")
#include "scenes/menu.h"
#define ACEHIGH_HAS_MENU 1
#endif
#if __has_include("scenes/loading.h")
#include "scenes/loading.h"
#define ACEHIGH_HAS_LOADING 1
#endif
#if __has_include("scenes/gameplay.h")
#include "scenes/gameplay.h"
#define ACEHIGH_HAS_GAMEPLAY 1
#endif

void RegisterScenes(eng::Engine& engine) {
#ifdef ACEHIGH_HAS_GALLERY
    RegisterGalleryScene(engine);
#endif
#ifdef ACEHIGH_HAS_STARTUP
    RegisterStartupScene(engine);
#endif
#ifdef ACEHIGH_HAS_MENU
    RegisterMenuScene(engine);
#endif
#ifdef ACEHIGH_HAS_LOADING
    RegisterLoadingScene(engine);
#endif
#ifdef ACEHIGH_HAS_GAMEPLAY
    RegisterGameplayScene(engine);
#endif
    (void)engine;
}

// Menu and loading play no part here: without startup.h, a present gameplay.h gives "Gameplay",
// and otherwise the answer is "gallery".
std::string FirstScene() {
#if defined(ACEHIGH_HAS_STARTUP)
    return "Startup";
#elif defined(ACEHIGH_HAS_GAMEPLAY)
    return "Gameplay";
#else
    return "gallery";
#endif
}
