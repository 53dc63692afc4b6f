#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/resources.h"

namespace eng {

// Pictures are only measured (PNG header); each gets its own identity.
class HeadlessResources : public ResourceBackend {
public:
    SpriteRef LoadPicture(const std::string& file, const std::string& resourcePath) override;
    AudioClipRef LoadClip(const std::string& file, const std::string& name, bool streamed) override;
};

// Plays nothing. Keeps how often each clip was started and the latest calls
// (a bounded window), so tests can check what was heard while a long headless
// run (hours of simulated play) keeps a constant memory.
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
    static constexpr std::size_t kRecentCalls = 1024;

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

    // The latest calls, oldest first: at most kRecentCalls.
    std::deque<Call> calls;
    // Names of the clips started among those calls, in order.
    std::vector<std::string> played() const;
    // How often a clip was started since the app began.
    long long PlayCount(const std::string& clip) const;
    // Voices still playing or not yet found ended.
    std::size_t voicesKept() const { return voices_.size(); }

private:
    struct Voice {
        bool loop = false;
        double endsAt = 0;  // real time; loops never end
    };
    void Record(Call call);
    // Forgets the voices that have ended.
    void Prune();

    std::map<std::string, long long> plays_;
    std::map<int, Voice> voices_;  // by voice number; a stopped or ended one is gone
    int nextVoice_ = 0;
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
