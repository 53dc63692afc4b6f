#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace eng {

// Pictures are only measured (PNG header); each gets its own identity.
class HeadlessResources : public ResourceBackend {
public:
    SpriteRef LoadPicture(const std::string& file, const std::string& resourcePath) override;
    AudioClipRef LoadClip(const std::string& file, const std::string& name, bool streamed) override;
};

// Plays nothing and remembers every call, so tests can check what was heard.
class HeadlessAudio : public AudioDevice {
public:
    struct Call {
        enum class Kind { Play, Stop, Volume };
        Kind kind;
        std::string clip;
        float volume = 0;
        bool loop = false;
        int voice = -1;
    };
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

    std::vector<Call> calls;
    // Names of the clips started, in order.
    std::vector<std::string> played() const;

private:
    struct Voice {
        std::string clip;
        bool loop = false;
        double endsAt = 0;  // real time; loops never end
        bool stopped = false;
    };
    std::vector<Voice> voices_;
};

// The real engine loop with no window: fixed frame time, never sleeping.
// Tests act on it as a player would, by node path.
class HeadlessApp {
public:
    struct Options {
        float frameTime = 1.f / 60.f;
        Vec2 canvas{1280, 720};
        std::string storePath;  // empty: an in-memory store
        std::string assetDir;   // empty: the build's asset folder
    };
    HeadlessApp();
    explicit HeadlessApp(const Options& options);
    ~HeadlessApp();

    Engine& engine() { return *engine_; }
    HeadlessAudio& audio() { return *audio_; }
    float frameTime() const { return options_.frameTime; }

    void Frames(int n);
    // Steps until the predicate holds, or until maxGameSeconds of game time
    // (or as many seconds of real time while game time stands still) passed.
    // True when the predicate held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    // Steps for this many seconds of real time.
    void RunFor(double realSeconds);

    Node* Find(const std::string& path) const { return engine_->Find(path); }
    // Touches the centre of the node (a tap: down, one frame, up, one frame).
    // False when the node is missing or hidden; the touch goes to whatever is
    // on top there, as it would on a phone.
    bool Tap(const std::string& path);
    bool TapAt(Vec2 canvasPos);
    // Drags a slider's handle to the value's place.
    bool DragSlider(const std::string& path, float value);
    void PressKey(Key key);
    // Taps the field, types the text and presses Enter.
    bool Type(const std::string& path, const std::string& text);

private:
    Options options_;
    std::unique_ptr<Engine> engine_;
    HeadlessAudio* audio_ = nullptr;
};

}  // namespace eng
