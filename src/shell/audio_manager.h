#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/node.h"
#include "table/table_ports.h"

// A music track with the name shown for it.
struct MusicClip {
    std::string title;
    eng::AudioClipRef clip;
};

// Plays the music and every interface and table sound. Survives scene
// changes; every operation is static and does nothing (or answers neutrally)
// while no audio manager exists.
class AudioManager : public eng::Component {
public:
    static inline AudioManager* instance = nullptr;

    eng::AudioSource* musicSource = nullptr;
    eng::AudioSource* UISource = nullptr;
    // Index 0 is the menu music, 1 and above the table tracks.
    std::vector<MusicClip> Clips;

    void Awake() override;
    // A track asked for before its file arrived (a browser fetches the music
    // after the menu shows) starts once the file is there.
    void Update() override;
    void OnDestroy() override;

    // Plays a clip once on the interface source, over whatever plays there.
    static void PlayUI(const eng::AudioClipRef& clip);
    // Starts a track from its beginning, even when it is the one playing.
    static void PlayMusic(int clipID);
    // A table track: any clip but the menu music.
    static void PlayMusicRandom();
    static void NextClip();
    static void PreviousClip();
    static void StopMusic();
    static std::string GetTitle();
    static bool IsFirst();
    static bool IsLast();

    static void SetMusicVolume(float val);
    // Also the listener volume, so sounds outside this manager follow it.
    static void SetSoundVolume(float val);
    static float GetMusicVolume();
    static float GetSoundVolume();
    // Sets the sources and the listener to the stored volumes (after the store was cleared).
    static void ApplyStoredVolumes();

    int current() const { return current_; }

private:
    int current_ = 0;
    bool waiting_ = false;  // the current track has no clip yet
    double nextLook_ = 0;   // real time of the next look for its file
};

// Plays the table's sounds on the interface source; one for the whole process.
class TableSounds : public TableListener {
public:
    void OnSound(const eng::AudioClipRef& clip) override;
    static TableSounds& Shared();
};

// Builds the audio manager's object under a parent: the two sources and the
// music list read from music/tracks.txt ("<index> <title>" lines). Tracks
// whose file is missing keep their place with no clip, so indices stay stable.
AudioManager* AddAudioManager(eng::Node& parent);
