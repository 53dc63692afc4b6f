#pragma once

#include <memory>
#include <string>

#include "engine/node.h"

namespace eng {

// A loaded sound or music track.
struct AudioClip {
    std::string name;            // resource name, e.g. "sounds/card", "music/1"
    float length = 0;            // seconds
    bool streamed = false;       // music is streamed, sounds are decoded up front
    std::shared_ptr<void> data;  // backend data; null in the headless backend
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// What a backend plays sounds with. Voices are numbered by the device.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip at a volume (0..1, already including the listener volume).
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

// The global volume every source follows unless it ignores it.
struct AudioListener {
    static float volume();
    static void SetVolume(float v);
};

// A sound source on a node: one clip played and stopped (music), plus
// overlapping one-shots.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool ignoreListenerVolume = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);

    void OnDestroy() override { Stop(); }
    // Re-applies the volume after the listener volume changed.
    void RefreshVolume();

private:
    float EffectiveVolume(float scale) const;
    float volume_ = 1;
    int voice_ = -1;
};

}  // namespace eng
