#pragma once

#include "engine/audio.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/widgets.h"
#include "os/device.h"

namespace testsupport {

// The engine's process-wide values as a fresh process has them: game time
// running, full listener volume, the camera at its origin, the random source
// at its start-up seed, an English device that can show reminders.
inline void ResetEngineProcess() {
    eng::Time::SetTimeScale(1);
    eng::AudioListener::SetVolume(1);
    eng::Camera::main() = {};
    eng::Random::Seed(0x5eed);
    eng::Device::SetLocale("en", "");
    eng::Device::SetRemindersAvailable(true);
}

}  // namespace testsupport
