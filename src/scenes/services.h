#pragma once

// Creates, when absent, the process-wide components that outlive scene
// changes (the audio manager and the other managers), and loads the language
// pack in the stored language when none is loaded yet. Every scene that can
// be the first one calls it, so a scene opened directly on the command line
// has what it would have after start-up.
void EnsureServices();
