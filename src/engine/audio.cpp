/*
 * Plays clips through the engine's audio device and keeps each source's main voice at the right
 * loudness. A source remembers one voice number, which Stop, RefreshVolume and isPlaying act on.
 * The listener volume is shared by the whole program, and changing it pushes new levels to the
 * sources under both roots. Without an engine or a device nothing is played.
 */
#include "engine/audio.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace eng {
namespace {

float gListenerVolume = 1;

AudioDevice* Device() {
    Engine* e = Engine::instance();
    return e != nullptr ? e->audio() : nullptr;
}

}  // namespace

float AudioListener::volume() {
    return gListenerVolume;
}

void AudioListener::SetVolume(float v) {
    gListenerVolume = Clamp01(v);
    // Sources that follow the listener pick the new volume up at once.
    if (Engine* e = Engine::instance()) {
        std::vector<AudioSource*> sources;
        e->sceneRoot().GetComponentsInChildren(sources, true);
        e->persistentRoot().GetComponentsInChildren(sources, true);
        for (AudioSource* s : sources) s->RefreshVolume();
    }
}

float AudioSource::EffectiveVolume(float scale) const {
    return Clamp01(volume_ * scale * (ignoreListenerVolume ? 1.f : gListenerVolume));
}

void AudioSource::SetVolume(float v) {
    volume_ = Clamp01(v);
    RefreshVolume();
}

void AudioSource::RefreshVolume() {
    if (AudioDevice* d = Device(); d != nullptr && voice_ >= 0)
        d->SetVolume(voice_, EffectiveVolume(1));
}

void AudioSource::Play() {
    // Stopping first keeps the old voice from playing on after its number is overwritten.
    Stop();
    AudioDevice* d = Device();
    if (d == nullptr || !clip) return;
    voice_ = d->Play(*clip, EffectiveVolume(1), loop);
}

void AudioSource::Stop() {
    if (AudioDevice* d = Device(); d != nullptr && voice_ >= 0) d->Stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device();
    return d != nullptr && voice_ >= 0 && d->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    AudioDevice* d = Device();
    if (d == nullptr || !oneShot) return;
    // The voice number is dropped, so Stop doesn't cut a one-shot and later volume changes don't
    // reach it.
    d->Play(*oneShot, EffectiveVolume(volumeScale), false);
}

}  // namespace eng
