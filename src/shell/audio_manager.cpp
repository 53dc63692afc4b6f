/*
 * Owns the one music source and the one interface source of the process and routes sounds and
 * stored volumes to them. AddAudioManager builds the object and its track list, Awake publishes it
 * as instance, and the static operations work through that pointer. Interface sounds arrive
 * through the UISound::play hook and table sounds through TableSounds, and both end in PlayUI. A
 * track requested without a clip stays current while Update keeps looking for its file.
 */
#include "shell/audio_manager.h"

#include <cassert>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "os/log.h"
#include "progress/ui_sound.h"

namespace {

constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kSoundVolume = "SoundVolume";
// Used when the track list is missing: the menu music and three table tracks.
constexpr int kDefaultTrackCount = 4;

// The index is the track's identity, not its line position, so lines may come in any order. Lines
// without a leading non-negative number are skipped; "7" alone gives track 7 with an empty title.
// A missing file gives "Track 0" to "Track 3", but an existing empty one gives an empty list,
// which AddAudioManager pads.
std::vector<std::pair<int, std::string>> ReadTrackList() {
    std::vector<std::pair<int, std::string>> tracks;
    std::ifstream f(eng::Resources::assetDir() + "/music/tracks.txt");
    if (!f) {
        eng::Log("Missing music/tracks.txt; using " + std::to_string(kDefaultTrackCount) +
                 " untitled tracks");
        for (int i = 0; i < kDefaultTrackCount; ++i)
            tracks.emplace_back(i, "Track " + std::to_string(i));
        return tracks;
    }
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        int index = -1;
        if (!(in >> index) || index < 0) continue;
        std::string title;
        std::getline(in >> std::ws, title);
        // A file with Windows line ends leaves a carriage return on the title; the empty check
        // comes first because back() needs a character.
        if (!title.empty() && title.back() == '\r') title.pop_back();
        tracks.emplace_back(index, title);
    }
    return tracks;
}

eng::AudioSource* SourceOf(const eng::Node& n, const char* childName) {
    eng::Node* c = n.child(childName);
    return c != nullptr ? c->GetComponent<eng::AudioSource>() : nullptr;
}

}  // namespace

void AudioManager::Awake() {
    // The newest manager wins. Whether the old one's OnDestroy runs now or later, the hooks end up
    // here: the lines below set them again, and a later call finds that instance is no longer its
    // own.
    if (instance != nullptr && instance != this) instance->node().Destroy();
    instance = this;
    UISound::play = &PlayUI;
    // Added outside a scene build, the sources are not assigned yet.
    if (musicSource == nullptr) musicSource = SourceOf(node(), "Music");
    if (UISource == nullptr) UISource = SourceOf(node(), "UI");
    if (eng::Engine* e = node().engine()) e->DontDestroyOnLoad(node());
    // The listener carries the sound volume as well. Without these flags a setting of 0.5 would
    // reach interface sounds twice, as 0.25, and would also turn down the music.
    if (musicSource != nullptr) musicSource->ignoreListenerVolume = true;
    if (UISource != nullptr) UISource->ignoreListenerVolume = true;
    ApplyStoredVolumes();
}

void AudioManager::ApplyStoredVolumes() {
    if (instance == nullptr) return;
    const float sound = GetSoundVolume();
    if (instance->musicSource != nullptr) instance->musicSource->SetVolume(GetMusicVolume());
    if (instance->UISource != nullptr) instance->UISource->SetVolume(sound);
    eng::AudioListener::SetVolume(sound);
}

void AudioManager::OnDestroy() {
    // A replaced manager must not clear the pointer and hook that its successor has already taken.
    if (instance != this) return;
    instance = nullptr;
    UISound::play = nullptr;
}

void TableSounds::OnSound(const eng::AudioClipRef& clip) {
    AudioManager::PlayUI(clip);
}

// Created on the first call and holds no manager pointer, so it stays usable when the manager is
// replaced.
TableSounds& TableSounds::Shared() {
    static TableSounds sounds;
    return sounds;
}

void AudioManager::PlayUI(const eng::AudioClipRef& clip) {
    if (instance == nullptr || instance->UISource == nullptr || !clip) return;
    instance->UISource->PlayOneShot(clip);
}

// clipID must be a valid index into Clips. The track becomes current even when its clip is
// missing, so titles and stepping follow the request, and waiting_ hands the start over to Update.
void AudioManager::PlayMusic(int clipID) {
    if (instance == nullptr || instance->musicSource == nullptr) return;
    assert(clipID >= 0 && clipID < static_cast<int>(instance->Clips.size()) &&
           "music index out of range");
    eng::AudioSource& source = *instance->musicSource;
    if (source.isPlaying()) source.Stop();
    source.clip = instance->Clips[static_cast<std::size_t>(clipID)].clip;
    instance->current_ = clipID;
    instance->waiting_ = !source.clip;
    source.Play();
}

void AudioManager::Update() {
    if (!waiting_ || musicSource == nullptr || eng::Time::realtimeSinceStartup() < nextLook_)
        return;
    // Limits the lookup to once a second instead of once a frame. The clip found is kept in Clips,
    // so the next request for this track starts at once.
    nextLook_ = eng::Time::realtimeSinceStartup() + 1;
    MusicClip& track = Clips[static_cast<std::size_t>(current_)];
    track.clip = eng::Resources::LoadClip("music/" + std::to_string(current_));
    if (!track.clip) return;
    waiting_ = false;
    musicSource->clip = track.clip;
    musicSource->Play();
}

void AudioManager::PlayMusicRandom() {
    if (instance == nullptr) return;
    // Relies on Range leaving out its upper bound: four clips give 1 to 3. AddAudioManager's
    // padding to two keeps at least track 1 in range.
    PlayMusic(eng::Random::Range(1, static_cast<int>(instance->Clips.size())));
}

void AudioManager::NextClip() {
    if (instance == nullptr || instance->Clips.empty()) return;
    const int n = static_cast<int>(instance->Clips.size());
    PlayMusic((instance->current_ + 1) % n);
}

void AudioManager::PreviousClip() {
    if (instance == nullptr || instance->Clips.empty()) return;
    const int n = static_cast<int>(instance->Clips.size());
    // Adding n first keeps the remainder from going negative: from track 0 of 4, (0 + 4 - 1) % 4
    // is 3, while -1 % 4 would be -1.
    PlayMusic((instance->current_ + n - 1) % n);
}

void AudioManager::StopMusic() {
    if (instance == nullptr || instance->musicSource == nullptr) return;
    if (instance->musicSource->isPlaying()) instance->musicSource->Stop();
}

std::string AudioManager::GetTitle() {
    if (instance == nullptr || instance->Clips.empty()) return "NO MUSIC";
    return instance->Clips[static_cast<std::size_t>(instance->current_)].title;
}

// With no manager both this and IsLast answer true, as they would for a list of one track. They
// report position only; NextClip and PreviousClip wrap around regardless.
bool AudioManager::IsFirst() {
    return instance == nullptr || instance->current_ == 0;
}

bool AudioManager::IsLast() {
    return instance == nullptr ||
           instance->current_ + 1 == static_cast<int>(instance->Clips.size());
}

void AudioManager::SetMusicVolume(float val) {
    // Stored before the manager is looked for, so a volume set without one is picked up by the
    // next Awake.
    eng::Prefs::SetFloat(kMusicVolume, val);
    if (instance != nullptr && instance->musicSource != nullptr)
        instance->musicSource->SetVolume(val);
}

void AudioManager::SetSoundVolume(float val) {
    eng::Prefs::SetFloat(kSoundVolume, val);
    if (instance == nullptr) return;
    if (instance->UISource != nullptr) instance->UISource->SetVolume(val);
    eng::AudioListener::SetVolume(val);
}

// The sliders store 0..1; anything else stored is held to that range.
float AudioManager::GetMusicVolume() {
    return eng::Clamp01(eng::Prefs::GetFloat(kMusicVolume, 1));
}

float AudioManager::GetSoundVolume() {
    return eng::Clamp01(eng::Prefs::GetFloat(kSoundVolume, 1));
}

AudioManager* AddAudioManager(eng::Node& parent) {
    eng::Node* n = parent.CreateChild("AudioManager");
    auto* music = n->CreateChild("Music")->AddComponent<eng::AudioSource>();
    music->loop = true;
    auto* ui = n->CreateChild("UI")->AddComponent<eng::AudioSource>();
    std::vector<MusicClip> clips;
    // Gaps and repeats are allowed: indices 0 and 2 give three entries with an empty one at 1, and
    // of two lines with the same index the later one stays.
    for (const auto& [index, title] : ReadTrackList()) {
        if (index >= static_cast<int>(clips.size()))
            clips.resize(static_cast<std::size_t>(index) + 1);
        clips[static_cast<std::size_t>(index)] = {
            title, eng::Resources::LoadClip("music/" + std::to_string(index))};
    }
    // The menu music and at least one table track, so a random table track exists.
    if (clips.size() < 2) {
        eng::Log("music/tracks.txt lists " + std::to_string(clips.size()) +
                 " tracks; padding to two");
        clips.resize(2);
    }
    auto* manager = n->AddComponent<AudioManager>();
    // Awake finds the same two sources by their child names if it has already run by now, so
    // "Music" and "UI" above must match the names it looks up.
    manager->musicSource = music;
    manager->UISource = ui;
    manager->Clips = std::move(clips);
    return manager;
}
