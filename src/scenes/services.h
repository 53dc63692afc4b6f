#pragma once

// Creates what lives for the whole process when it is missing: the audio
// manager, the achievement manager and the language pack in the stored
// language. Every scene that can come first calls it.
void EnsureServices();
