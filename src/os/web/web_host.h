#pragma once

#include <memory>

#include "os/sdl/sdl_app.h"

namespace eng {

// The game in a browser page. The page (shell.html, pre.js) mounts the
// browser's persistent storage (IndexedDB) on kDataDir and loads it before the
// program starts, and the game's data on kAssetDir; the program then hands its
// SDL app to RunInBrowser.
namespace web {

inline constexpr const char* kDataDir = "/data";
inline constexpr const char* kAssetDir = "/assets";

// The page's viewport in CSS pixels: the canvas fills it.
void ViewportSize(int* width, int* height);

// False when the browser refused persistent storage when the page opened
// (private mode, storage turned off): the game then plays in memory.
bool StorageAvailable();

// The store's options in the browser: the file is the page's alone.
SqliteStoreOptions StoreOptions();

// Hands the app to the browser and returns at once: the page's frame
// callback runs one pass of the loop a display frame; whatever the store
// commits is copied to persistent storage; a hidden tab pauses the game and
// saves; the Back gesture is the back key. The app lives until the game quits.
void RunInBrowser(std::unique_ptr<SdlApp> app);

}  // namespace web
}  // namespace eng
