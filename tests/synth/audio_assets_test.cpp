/*
 * Checks the shipped sound and music files by decoding them straight from the asset directory,
 * without going through the game's audio code. Each sound in kSounds is parsed by readWav and held
 * to one format, a length range, a peak range and quiet ends. The music is driven by readTitles: a
 * title's position in the list is also the name of its Ogg file, which decodeOgg turns into
 * interleaved samples for the length, peak and loop checks.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kAssets = ACEHIGH_ASSET_DIR;

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// The lowest byte comes first: 44 AC 00 00 in hex reads as 0xAC44, or 44100. The top byte is cast
// before its shift because it would otherwise be an int, which cannot hold 128 or more shifted by
// 24.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Walks the RIFF chunks; false when the file is not a WAV we can read.
bool readWav(const std::string& path, Wav& wav) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        return false;
    }
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<long>(pos),
                             bytes.begin() + static_cast<long>(pos) + 4);
        const uint32_t size = le32(&bytes[pos + 4]);
        const size_t body = pos + 8;
        // A chunk that claims more bytes than the file has is refused here, which keeps the reads
        // below inside the buffer.
        if (body + size > bytes.size()) return false;
        // The last field read ends at byte 16 of the chunk, hence the minimum size; longer format
        // chunks are accepted and their extra bytes ignored.
        if (id == "fmt " && size >= 16) {
            wav.format = le16(&bytes[body]);
            wav.channels = le16(&bytes[body + 2]);
            wav.rate = le32(&bytes[body + 4]);
            wav.bits = le16(&bytes[body + 14]);
            haveFormat = true;
        } else if (id == "data") {
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(le16(&bytes[body + 2 * i]));
            // The walk ends at the first data chunk, and succeeds only if a format chunk came
            // before it.
            return haveFormat;
        }
        // RIFF pads a chunk of odd size with one byte that its size leaves out: a body at 20 with
        // size 5 puts the next chunk at 26.
        pos = body + size + (size & 1);
    }
    return false;
}

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

// File name without its extension, then the shortest and longest length allowed, in seconds. For
// card, 0.08 to 0.3 is 3528 to 13230 samples at 44100 Hz.
const SoundCase kSounds[] = {
    {"shuffle", 0.5, 1.2}, {"card", 0.08, 0.3},    {"chips", 0.2, 1.0},       {"win", 1.0, 2.0},
    {"check", 0.15, 0.6},  {"bet", 0.15, 0.8},     {"allin", 0.6, 2.5},       {"fold", 0.15, 0.8},
    {"flip", 0.05, 0.3},   {"slider", 0.01, 0.15}, {"achievement", 0.8, 2.5}, {"buy", 0.4, 1.6},
    {"click", 0.01, 0.15},
};

TEST(AudioAssets, SoundsAreShortCleanMonoWavs) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        Wav wav;
        ASSERT_TRUE(readWav(kAssets + "/sounds/" + c.name + ".wav", wav));
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 44100u);
        EXPECT_EQ(wav.bits, 16);
        const double seconds = static_cast<double>(wav.samples.size()) / 44100.0;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // Stops before front() and back() below, which need at least one sample.
        ASSERT_FALSE(wav.samples.empty());
        int peak = 0;
        // Taken as an int, -32768 gives 32768, a value int16_t cannot hold, and so fails the upper
        // bound.
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Audible, below full scale, and starting and ending on silence.
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32767);
        EXPECT_LT(std::abs(wav.samples.front()), 64);
        EXPECT_LT(std::abs(wav.samples.back()), 64);
    }
}

struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> frames;  // interleaved
};

bool decodeOgg(const std::string& path, Decoded& out) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    char buf[8192];
    int section = 0;
    // Asks for little-endian, signed 16-bit samples. The result counts bytes, not samples: 4096
    // bytes are 2048 samples, or 1024 stereo frames.
    for (long got; (got = ov_read(&file, buf, sizeof buf, 0, 2, 1, &section)) > 0;) {
        const auto* s = reinterpret_cast<const int16_t*>(buf);
        out.frames.insert(out.frames.end(), s, s + got / 2);
    }
    // This also closes the file that ov_fopen opened.
    ov_clear(&file);
    return true;
}

std::vector<std::string> readTitles() {
    std::ifstream in(kAssets + "/music/tracks.txt");
    std::vector<std::string> titles;
    int expected = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int index = -1;
        fields >> index;
        std::string title;
        // Skipping the blanks first and then reading to the end of the line keeps titles of
        // several words whole.
        std::getline(fields >> std::ws, title);
        // Lines must be numbered 0, 1, 2 and so on without a gap, since the music test opens its
        // files by position in this list.
        EXPECT_EQ(index, expected++) << line;
        EXPECT_FALSE(title.empty()) << line;
        titles.push_back(title);
    }
    return titles;
}

TEST(AudioAssets, TrackListNamesMenuAndTableMusic) {
    const std::vector<std::string> titles = readTitles();
    // The menu track and at least three for the table, each named once.
    EXPECT_GE(titles.size(), 4u);
    // A copy is sorted because adjacent_find only sees equal titles that stand next to each other.
    std::vector<std::string> sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(AudioAssets, MusicTracksAreLongStereoLoopsWithoutASeam) {
    const std::vector<std::string> titles = readTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        Decoded d;
        ASSERT_TRUE(decodeOgg(kAssets + "/music/" + std::to_string(i) + ".ogg", d));
        ASSERT_EQ(d.channels, 2);
        EXPECT_EQ(d.rate, 44100);
        const size_t frames = d.frames.size() / 2;
        EXPECT_GE(static_cast<double>(frames) / 44100.0, 60.0);
        // With three frames or more there are at least two steps, so the rank taken below points
        // at a real element.
        ASSERT_GT(frames, 2u);

        int peak = 0;
        std::vector<int> steps;
        for (size_t f = 0; f < frames; ++f) {
            for (size_t ch = 0; ch < 2; ++ch)
                peak = std::max(peak, std::abs(static_cast<int>(d.frames[2 * f + ch])));
            // Steps are gathered from the first channel only, and the limit drawn from them serves
            // both channels.
            if (f > 0) steps.push_back(std::abs(d.frames[2 * f] - d.frames[2 * (f - 1)]));
        }
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        // Looping jumps from the last frame to the first; that step must look
        // like any other step in the music, not like a cut.
        const auto rank = steps.begin() + static_cast<long>(steps.size() * 999 / 1000);
        // Puts at rank the value a full sort would put there, the 99.9th percentile. A minute of
        // music has 2645999 steps, so rank is 2643353 and 2645 entries lie beyond it. The steps
        // lose their time order, which nothing below needs.
        std::nth_element(steps.begin(), rank, steps.end());
        const int typicalLargeStep = *rank;
        for (int ch = 0; ch < 2; ++ch) {
            const int seam = std::abs(d.frames[static_cast<size_t>(ch)] -
                                      d.frames[2 * (frames - 1) + static_cast<size_t>(ch)]);
            EXPECT_LE(seam, typicalLargeStep) << "channel " << ch;
        }
    }
}

}  // namespace
