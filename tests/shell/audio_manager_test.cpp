/*
 * Drives the audio manager through its static calls on a headless engine and judges it by the Play
 * and Stop calls the headless audio records, by the state of its sources and by the stored
 * preferences. The fixture registers one scene that builds a manager and an empty one to leave it
 * for; Open loads the first, after which AudioManager::instance is set. Clips are named m0 to m3
 * and titled T0 to T3, so a recorded call tells its track index. Stored volumes have to be written
 * before Open, because the manager applies them when it is created.
 */
#include "shell/audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "os/headless/headless.h"

namespace {

using Kind = eng::HeadlessAudio::Call::Kind;

// No file stands behind the clip: the name is what recorded calls are matched by, and the length
// is filled in by hand because nothing is decoded to supply it.
eng::AudioClipRef FakeClip(const std::string& name) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->length = 60;
    return c;
}

// A scene holding only an audio manager with four named tracks.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs at each load of the scene, so loading "Audio" a second time makes a
        // second manager. Clearing the list first makes index 0 mean m0, whatever AddAudioManager
        // put there.
        app.engine().RegisterScene("Audio", [](eng::Node& root) {
            AudioManager* m = AddAudioManager(root);
            m->Clips.clear();
            for (int i = 0; i < 4; ++i)
                m->Clips.push_back({"T" + std::to_string(i), FakeClip("m" + std::to_string(i))});
        });
        app.engine().RegisterScene("Other", [](eng::Node&) {});
    }
    void Open() {
        app.engine().LoadScene("Audio");
        app.Frames(1);
        ASSERT_NE(AudioManager::instance, nullptr);
    }
    // Volume of the last Play call of a clip.
    float PlayedAt(const std::string& clip) {
        // -1 lies outside the volume range, so it means "never played" and differs from a clip
        // played at volume 0, which is recorded as well.
        float v = -1;
        for (const auto& c : app.audio().calls) {
            if (c.kind == Kind::Play && c.clip == clip) v = c.volume;
        }
        return v;
    }
    eng::HeadlessApp app;
    eng::AudioClipRef shot = FakeClip("shot");
};

TEST(AudioManagerNoInstanceTest, StaticsAnswerNeutrallyAndVolumesStillStore) {
    // Checked before anything else: with a manager left over from another test, the neutral
    // answers below would prove nothing.
    ASSERT_EQ(AudioManager::instance, nullptr);
    eng::HeadlessApp app;
    EXPECT_EQ(AudioManager::GetTitle(), "NO MUSIC");
    EXPECT_TRUE(AudioManager::IsFirst());
    EXPECT_TRUE(AudioManager::IsLast());
    EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 1);
    EXPECT_FLOAT_EQ(AudioManager::GetSoundVolume(), 1);
    AudioManager::PlayMusic(2);
    AudioManager::PlayMusicRandom();
    AudioManager::NextClip();
    AudioManager::PreviousClip();
    AudioManager::StopMusic();
    AudioManager::PlayUI(FakeClip("x"));
    EXPECT_TRUE(app.audio().calls.empty());
    // With no manager to apply them to, the volumes still reach the preferences, while the
    // listener keeps its 1.
    AudioManager::SetMusicVolume(0.25f);
    AudioManager::SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioManager::GetSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1);
}

TEST_F(AudioManagerTest, CreationAppliesStoredVolumesAndPlaysNothing) {
    eng::Prefs::SetFloat("MusicVolume", 0.3f);
    eng::Prefs::SetFloat("SoundVolume", 0.6f);
    Open();
    EXPECT_TRUE(app.audio().played().empty());
    // The manager puts the sound volume on the listener. A UI source that followed the listener
    // would be scaled twice, 0.6 * 0.6 = 0.36, and the music would follow the sound volume.
    EXPECT_TRUE(AudioManager::instance->musicSource->ignoreListenerVolume);
    EXPECT_TRUE(AudioManager::instance->UISource->ignoreListenerVolume);
    EXPECT_FLOAT_EQ(AudioManager::instance->musicSource->volume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioManager::instance->UISource->volume(), 0.6f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.6f);
}

TEST_F(AudioManagerTest, MusicAndSoundVolumesSilenceOnlyTheirOwnSounds) {
    Open();
    // A source the manager does not own. It is reached through the listener volume alone, so it
    // must follow the sound volume and ignore the music volume.
    eng::Node* other = app.engine().sceneRoot().CreateChild("Speaker");
    auto* outside = other->AddComponent<eng::AudioSource>();

    AudioManager::SetMusicVolume(0);
    AudioManager::PlayMusic(1);
    AudioManager::PlayUI(shot);
    outside->PlayOneShot(FakeClip("outside"));
    EXPECT_FLOAT_EQ(PlayedAt("m1"), 0);
    EXPECT_FLOAT_EQ(PlayedAt("shot"), 1);
    EXPECT_FLOAT_EQ(PlayedAt("outside"), 1);

    AudioManager::SetMusicVolume(1);
    AudioManager::SetSoundVolume(0);
    AudioManager::PlayMusic(1);
    AudioManager::PlayUI(shot);
    outside->PlayOneShot(FakeClip("outside"));
    EXPECT_FLOAT_EQ(PlayedAt("m1"), 1);
    EXPECT_FLOAT_EQ(PlayedAt("shot"), 0);
    EXPECT_FLOAT_EQ(PlayedAt("outside"), 0);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("SoundVolume", -1), 0);
}

TEST_F(AudioManagerTest, PlayMusicRestartsTheSameTrackAndOneShotsOverlap) {
    Open();
    AudioManager::PlayMusic(2);
    // A restart appends exactly two calls, so this old size is also the index of the Stop, with
    // the Play right after it.
    const std::size_t before = app.audio().calls.size();
    AudioManager::PlayMusic(2);
    ASSERT_EQ(app.audio().calls.size(), before + 2);
    EXPECT_EQ(app.audio().calls[before].kind, Kind::Stop);
    EXPECT_EQ(app.audio().calls[before + 1].kind, Kind::Play);
    EXPECT_EQ(app.audio().calls[before + 1].clip, "m2");

    AudioManager::PlayUI(shot);
    AudioManager::PlayUI(shot);
    const auto& calls = app.audio().calls;
    EXPECT_EQ(calls.back().kind, Kind::Play);
    EXPECT_EQ(calls[calls.size() - 2].kind, Kind::Play);  // the first one-shot was not stopped
    EXPECT_TRUE(AudioManager::instance->musicSource->isPlaying());
}

// A browser fetches the music after the menu shows: a track asked for before
// its file is there starts once it arrives, and only the track still wanted.
TEST_F(AudioManagerTest, ATrackWhoseFileArrivesLaterStartsOnceItIsThere) {
    namespace fs = std::filesystem;
    // The process id keeps two runs on one machine out of each other's directory.
    const fs::path dir =
        fs::temp_directory_path() / ("acehigh-late-music-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "music");
    Open();
    const std::string before = eng::Resources::assetDir();
    // The asset directory is process-wide, so the old one is put back at the end for the tests
    // that follow.
    eng::Resources::SetAssetDir(dir.string());
    // Without its clip, track 2 has to come from a file, and the clip then carries the path
    // music/2 as its name instead of m2.
    AudioManager::instance->Clips[2].clip = nullptr;
    AudioManager::PlayMusic(2);
    app.Frames(120);
    EXPECT_FLOAT_EQ(PlayedAt("music/2"), -1);
    std::ofstream(dir / "music" / "2.ogg") << "OggS";
    app.Frames(90);  // looked for about once a second
    EXPECT_GE(PlayedAt("music/2"), 0);
    EXPECT_EQ(AudioManager::instance->musicSource->clip, AudioManager::instance->Clips[2].clip);
    eng::Resources::SetAssetDir(before);
    fs::remove_all(dir);
}

TEST_F(AudioManagerTest, TrackSelectionWrapsAtBothEnds) {
    Open();
    struct Case {
        int from;
        bool next;
        int to;
        bool first, last;
    };
    // Next from the last of four tracks is (3 + 1) % 4 = 0, and previous from 0 is 3. The two
    // middle rows show that neither end flag stays set.
    for (const Case& c : {Case{3, true, 0, true, false}, Case{0, false, 3, false, true},
                          Case{1, true, 2, false, false}, Case{2, false, 1, false, false}}) {
        AudioManager::PlayMusic(c.from);
        c.next ? AudioManager::NextClip() : AudioManager::PreviousClip();
        EXPECT_EQ(AudioManager::instance->current(), c.to) << c.from;
        EXPECT_EQ(app.audio().played().back(), "m" + std::to_string(c.to));
        EXPECT_EQ(AudioManager::GetTitle(), "T" + std::to_string(c.to));
        EXPECT_EQ(AudioManager::IsFirst(), c.first);
        EXPECT_EQ(AudioManager::IsLast(), c.last);
    }
    AudioManager::StopMusic();
    EXPECT_FALSE(AudioManager::instance->musicSource->isPlaying());
}

TEST_F(AudioManagerTest, RandomTrackIsNeverTheMenuMusicAndReachesEveryOther) {
    Open();
    // The fixed seed makes the 200 draws repeatable, and comparing the whole set checks both that
    // 0 is absent and that 1, 2 and 3 all come up.
    eng::Random::Seed(11);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        AudioManager::PlayMusicRandom();
        seen.insert(AudioManager::instance->current());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(AudioManagerTest, SurvivesSceneChangesAndANewerManagerReplacesIt) {
    Open();
    AudioManager::PlayMusic(1);
    AudioManager* first = AudioManager::instance;
    app.engine().LoadScene("Other");
    app.Frames(2);
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_TRUE(first->musicSource->isPlaying());

    app.engine().LoadScene("Audio");
    app.Frames(2);
    ASSERT_NE(AudioManager::instance, nullptr);
    EXPECT_NE(AudioManager::instance, first);
    // One child means that the older manager has left the persistent root; otherwise two would
    // live on side by side, each with its own music.
    EXPECT_EQ(app.engine().persistentRoot().childCount(), 1u);
}

}  // namespace
