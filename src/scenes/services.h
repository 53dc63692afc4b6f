#pragma once

// Creates, when absent, the process-wide components that survive scene
// changes. The start-up scene and every scene that can be the first one call it.
void EnsureServices();
