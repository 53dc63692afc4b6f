/*
 * Writes finished audio to disk, either as a mono 16-bit WAV with a hand-built header or as stereo
 * Ogg Vorbis through libvorbis and libogg. The WAV path converts float samples to little-endian
 * integers one by one. The Ogg path sends blocks through analysis, packets and pages, and appends
 * each finished page to the stream. Both report failure on stderr or through the returned flag.
 */
#include "encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace synth {
namespace {

void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

// Clamping before scaling makes samples beyond full scale clip; unclamped, they would not fit in
// 16 bits. The result lies in -32767..32767.
int16_t toPcm(float s) {
    return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

bool writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    return static_cast<bool>(out);
}

}  // namespace

bool writeWav(const std::string& path, const Buffer& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
        return false;
    }
    // The header precedes the samples, so the size is worked out first: 44100 samples give 88200
    // data bytes and a RIFF size of 88236.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The 36 bytes are the WAVE tag (4), the fmt chunk with its header (24) and the data chunk's
    // header (8).
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample.
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) put16(out, static_cast<uint16_t>(toPcm(s)));
    // A failed write leaves the stream in a failed state, so this one test also covers the earlier
    // writes.
    return static_cast<bool>(out);
}

bool writeOgg(const std::string& path, const Stereo& audio, const std::string& title, float quality,
              int serial) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kSampleRate, quality) != 0) {
        std::fprintf(stderr, "synth: vorbis rejected quality %.2f\n", static_cast<double>(quality));
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "acehigh synth");
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, headerComment, headerCode;
    // A decoder expects the identification, comment and codebook headers in exactly this order.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // After the first failed page no more are written, but encoding runs on to the shared cleanup
    // below.
    bool ok = true;
    // Audio must start on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) ok = ok && writePage(out, page);

    // The left channel sets the length, so the right one must hold at least as many samples.
    const size_t total = audio.left.size();
    const size_t chunk = 4096;
    bool eos = false;
    for (size_t pos = 0; !eos;) {
        const size_t n = std::min(chunk, total - pos);
        if (n == 0) {
            // Submitting zero samples tells the encoder that the input has ended, which lets it
            // mark the last packet. Empty audio gets here on the first round.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy_n(audio.left.begin() + static_cast<long>(pos), n, buf[0]);
            std::copy_n(audio.right.begin() + static_cast<long>(pos), n, buf[1]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // pageout yields a page once enough data has gathered, so packets may wait here
                // for several rounds.
                while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
                    ok = ok && writePage(out, page);
                    if (ogg_page_eos(&page) != 0) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything is submitted; whatever is still buffered goes out now.
            while (ogg_stream_flush(&stream, &page) != 0) ok = ok && writePage(out, page);
            eos = true;
        }
    }

    // Teardown runs in reverse: the block refers to the dsp state and that to info, so info is
    // cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!ok) std::fprintf(stderr, "synth: writing %s failed\n", path.c_str());
    return ok;
}

}  // namespace synth
