/*
 * These tests drive the audio player through real clips, decoded from the test asset folder,
 * against a device opened for the length of each test. Clips come in through the fixture's loader,
 * are started with Play, and are then followed by the voice number it returns. The checks turn on
 * those numbers: which stay live, which go stale, and who loses a voice when channels run out.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "os/sdl/sdl_audio.h"
#include "os/sdl/sdl_resources.h"

namespace eng {
namespace {

// SDL's dummy audio driver consumes sound in real time, so what was just
// started is still playing when the checks run.
struct AudioTest : ::testing::Test {
    void SetUp() override {
        // SDL reads the driver name when its audio starts, so this must come before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(SdlAudio::Open());
    }
    void TearDown() override {
        // The test body's own references are gone by now, so clearing the vector lets go of the
        // fixture's clips while the device is still open.
        clips.clear();
        SdlAudio::Close();
        SDL_Quit();
    }
    AudioClipRef Load(const std::string& name, bool streamed) {
        SdlResources res(nullptr, true);
        const std::string file =
            std::string(ACEHIGH_TEST_ASSET_DIR) + "/" + name + (streamed ? ".ogg" : ".wav");
        AudioClipRef c = res.LoadClip(file, name, streamed);
        // A failed load gives null and is not kept.
        if (c) clips.push_back(c);
        return c;
    }
    std::vector<AudioClipRef> clips;
    SdlAudio audio;
};

TEST_F(AudioTest, ClipsLoadWithTheirLengthsAndMissingFilesGiveNull) {
    const AudioClipRef sound = Load("sounds/win", false);
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->length, 0.05f);
    EXPECT_LT(sound->length, 10.f);
    EXPECT_FALSE(sound->streamed);
    const AudioClipRef music = Load("music/0", true);
    ASSERT_NE(music, nullptr);
    EXPECT_GT(music->length, 5.f);
    EXPECT_TRUE(music->streamed);
    EXPECT_EQ(Load("sounds/no-such-sound", false), nullptr);
}

TEST_F(AudioTest, StaleVoicesNeverTouchANewerSound) {
    const AudioClipRef sound = Load("sounds/win", false);
    ASSERT_NE(sound, nullptr);
    const int first = audio.Play(*sound, 1, false);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(audio.IsPlaying(first));
    audio.Stop(first);
    EXPECT_FALSE(audio.IsPlaying(first));
    const int second = audio.Play(*sound, 0.5f, false);  // likely the same channel again
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    // The stale number must be ignored even if its old channel now carries the second sound.
    audio.Stop(first);
    audio.SetVolume(first, 0);
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_FALSE(audio.IsPlaying(-1));
}

TEST_F(AudioTest, MusicHasOneVoiceAndOneShotsOverlapUntilTheOldestGivesWay) {
    const AudioClipRef a = Load("music/0", true);
    const AudioClipRef b = Load("music/1", true);
    const AudioClipRef sound = Load("sounds/win", false);
    ASSERT_TRUE(a && b && sound);
    const int ma = audio.Play(*a, 1, true);
    EXPECT_TRUE(audio.IsPlaying(ma));
    const int mb = audio.Play(*b, 1, true);
    EXPECT_FALSE(audio.IsPlaying(ma));
    EXPECT_TRUE(audio.IsPlaying(mb));

    std::vector<int> voices;
    // Looping keeps a voice from ending by itself, so the four extra starts must push out four
    // older ones.
    for (int i = 0; i < SdlAudio::kChannels + 4; ++i) voices.push_back(audio.Play(*sound, 1, true));
    for (int v : voices) EXPECT_GE(v, 0);
    int playing = 0;
    for (int v : voices) playing += audio.IsPlaying(v) ? 1 : 0;
    EXPECT_EQ(playing, SdlAudio::kChannels);
    EXPECT_TRUE(audio.IsPlaying(voices.back()));
    EXPECT_TRUE(audio.IsPlaying(mb));  // one-shots never take the music's voice
    audio.Stop(mb);
    EXPECT_FALSE(audio.IsPlaying(mb));
}

}  // namespace
}  // namespace eng
