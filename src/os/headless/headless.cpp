#include "os/headless/headless.h"

#include <climits>
#include <fstream>

#include "engine/time.h"
#include "engine/widgets.h"
#include "os/store.h"

#ifndef ACEHIGH_DEFAULT_ASSET_DIR
#define ACEHIGH_DEFAULT_ASSET_DIR "assets"
#endif

namespace eng {
namespace {

// The first byte weighs most: 00 00 05 00 gives 5 * 256 = 1280.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

}  // namespace

SpriteRef HeadlessResources::LoadPicture(const std::string& file, const std::string& resourcePath) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return nullptr;
    // A PNG has 8 signature bytes, then the IHDR chunk's length and type, 4 bytes each, so width
    // sits at 16 and height at 20.
    unsigned char header[24] = {};
    f.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (f.gcount() != sizeof header || !std::equal(kPng, kPng + 8, header)) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->path = resourcePath;
    s->width = static_cast<int>(BigEndian32(header + 16));
    s->height = static_cast<int>(BigEndian32(header + 20));
    return s;
}

AudioClipRef HeadlessResources::LoadClip(const std::string& file, const std::string& name,
                                         bool streamed) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->streamed = streamed;
    // A WAV's length from its header; long enough for anything else.
    unsigned char h[44] = {};
    f.read(reinterpret_cast<char*>(h), sizeof h);
    // This guess stays when the file is shorter than 44 bytes, is not RIFF, or has a zero rate.
    // Otherwise 88200 data bytes at 44100 bytes per second give 2 seconds.
    c->length = streamed ? 60.f : 1.f;
    if (f.gcount() == 44 && std::equal(h, h + 4, "RIFF")) {
        // The header's fields are little-endian 32-bit numbers.
        const auto field = [&h](int at) {
            return std::uint32_t{h[at]} | (std::uint32_t{h[at + 1]} << 8) |
                   (std::uint32_t{h[at + 2]} << 16) | (std::uint32_t{h[at + 3]} << 24);
        };
        const std::uint32_t rate = field(24);
        const std::uint32_t bytesPerSec = field(28);
        const std::uint32_t dataLen = field(40);
        if (rate > 0 && bytesPerSec > 0)
            c->length = static_cast<float>(dataLen) / static_cast<float>(bytesPerSec);
    }
    return c;
}

int HeadlessAudio::Play(const AudioClip& clip, float volume, bool loop) {
    // Ended voices are dropped here, at the next start, since IsPlaying is const and only looks.
    Prune();
    const int voice = nextVoice_;
    // Numbers restart at 0 after INT_MAX, as signed overflow is undefined.
    nextVoice_ = nextVoice_ == INT_MAX ? 0 : nextVoice_ + 1;
    voices_[voice] = {loop, Time::realtimeSinceStartup() + clip.length};
    // Unlike `calls`, this total is never trimmed, so it stays right after old calls have left the
    // window.
    ++plays_[clip.name];
    Record({Call::Kind::Play, clip.name, volume, loop, voice});
    return voice;
}

void HeadlessAudio::Stop(int voice) {
    // Erasing an unknown or already ended voice does nothing, but the call is still recorded.
    voices_.erase(voice);
    Record({Call::Kind::Stop, {}, 0, false, voice});
}

void HeadlessAudio::SetVolume(int voice, float volume) {
    Record({Call::Kind::Volume, {}, volume, false, voice});
}

bool HeadlessAudio::IsPlaying(int voice) const {
    const auto v = voices_.find(voice);
    // The end time itself counts as ended, matching the test in Prune.
    return v != voices_.end() &&
           (v->second.loop || Time::realtimeSinceStartup() < v->second.endsAt);
}

void HeadlessAudio::Record(Call call) {
    if (calls.size() == kRecentCalls) calls.pop_front();
    calls.push_back(std::move(call));
}

void HeadlessAudio::Prune() {
    const double now = Time::realtimeSinceStartup();
    std::erase_if(voices_,
                  [now](const auto& v) { return !v.second.loop && now >= v.second.endsAt; });
}

std::vector<std::string> HeadlessAudio::played() const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
        if (c.kind == Call::Kind::Play) out.push_back(c.clip);
    }
    return out;
}

long long HeadlessAudio::PlayCount(const std::string& clip) const {
    const auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

HeadlessApp::HeadlessApp() : HeadlessApp(Options{}) {}

HeadlessApp::HeadlessApp(const Options& options) : options_(options) {
    engine_ = std::make_unique<Engine>();
    engine_->SetCanvasSize(options.canvas);
    Resources::SetAssetDir(options.assetDir.empty() ? ACEHIGH_DEFAULT_ASSET_DIR : options.assetDir);
    engine_->SetResourceBackend(std::make_unique<HeadlessResources>());
    auto audio = std::make_unique<HeadlessAudio>();
    // The raw pointer is taken before ownership moves to the engine; it is good only while the
    // engine holds this device.
    audio_ = audio.get();
    engine_->SetAudioDevice(std::move(audio));
    if (options.storePath.empty()) {
        engine_->SetStore(std::make_unique<MemoryStore>());
    } else {
        engine_->SetStore(std::make_unique<SqliteStore>(options.storePath));
    }
    AudioListener::SetVolume(1);
}

HeadlessApp::~HeadlessApp() {
    engine_.reset();
}

void HeadlessApp::Frames(int n) {
    for (int i = 0; i < n && engine_->running(); ++i) engine_->Step(options_.frameTime);
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double gameStart = Time::time();
    const double realStart = Time::realtimeSinceStartup();
    while (engine_->running()) {
        // The predicate is tested before the time limit, so it gets one look even when maxSeconds
        // is 0.
        if (done()) return true;
        if (Time::time() - gameStart >= maxSeconds) return false;
        // With game time stopped, real time bounds the wait instead.
        if (Time::timeScale() == 0 && Time::realtimeSinceStartup() - realStart >= maxSeconds)
            return false;
        engine_->Step(options_.frameTime);
    }
    // The engine stopped, perhaps in the last step, so the predicate gets a final look.
    return done();
}

void HeadlessApp::RunFor(double realSeconds) {
    // The small slack keeps a clock that lands a rounding error short of the end from costing an
    // extra frame.
    const double end = Time::realtimeSinceStartup() + realSeconds - 1e-9;
    while (engine_->running() && Time::realtimeSinceStartup() < end)
        engine_->Step(options_.frameTime);
}

bool HeadlessApp::TapAt(Vec2 p) {
    engine_->events().QueuePointer({PointerEvent::Type::Down, p});
    // Press and release get a frame each, so the engine handles the press before the release is
    // queued.
    Frames(1);
    engine_->events().QueuePointer({PointerEvent::Type::Up, p});
    Frames(1);
    return true;
}

bool HeadlessApp::Tap(const std::string& path) {
    Node* n = Find(path);
    if (n == nullptr || !n->activeInHierarchy()) return false;
    return TapAt(n->WorldRect().Center());
}

bool HeadlessApp::DragSlider(const std::string& path, float value) {
    Node* n = Find(path);
    if (n == nullptr || !n->activeInHierarchy()) return false;
    auto* s = n->GetComponent<Slider>();
    if (s == nullptr) return false;
    const Rect r = n->WorldRect();
    const float span = s->maxValue() - s->minValue();
    // For a range of 0 to 10, value 2.5 gives t = 0.25; on a slider at x 100, 200 wide, the drag
    // ends at x = 150. Values outside the range land on an edge, and an empty range on the left
    // one.
    const float t = span > 0 ? (value - s->minValue()) / span : 0;
    const Vec2 from = r.Center();
    const Vec2 to{r.x + r.w * Clamp01(t), from.y};
    engine_->events().QueuePointer({PointerEvent::Type::Down, from});
    engine_->events().QueuePointer({PointerEvent::Type::Move, to});
    Frames(1);
    engine_->events().QueuePointer({PointerEvent::Type::Up, to});
    Frames(1);
    return true;
}

void HeadlessApp::PressKey(Key key) {
    engine_->input().QueueKey(key);
    Frames(1);
}

bool HeadlessApp::Type(const std::string& path, const std::string& text) {
    if (!Tap(path)) return false;
    engine_->input().QueueText(text);
    // The text gets its own frame before Enter is queued.
    Frames(1);
    PressKey(Key::Enter);
    return true;
}

}  // namespace eng
