// Writes a short Ogg Vorbis tone (a quarter second of 440 Hz, stereo,
// 44.1 kHz) to the file named by its argument, for the library check page to
// decode. Built for the host with Debian's libvorbisenc.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vorbis/vorbisenc.h>

// Samples pass from the Vorbis analysis buffer through blocks and packets into an Ogg stream,
// which groups the packets into pages; this function appends one finished page to the file. The
// three header packets have to enter the stream before any audio.
static void write_page(FILE *out, const ogg_page *page) {
  fwrite(page->header, 1, (size_t)page->header_len, out);
  fwrite(page->body, 1, (size_t)page->body_len, out);
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: tone OUT.ogg\n");
    return 2;
  }
  FILE *out = fopen(argv[1], "wb");
  if (!out) return 1;
  const int rate = 44100;
  const int frames = rate / 4;

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, rate, 0.3f) != 0) return 1;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  // Flushing forces out a page that isn't full, so the audio begins on a fresh page, as Ogg Vorbis
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) write_page(out, &page);

  float **buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; i++) {
    float sample = 0.5f * sinf(2.0f * 3.14159265f * 440.0f * (float)i / (float)rate);
    buffer[0][i] = sample;
    buffer[1][i] = sample;
  }
  vorbis_analysis_wrote(&dsp, frames);
  // A count of zero marks the end of the input, which lets the encoder finish the last blocks and
  // flag the final packet.
  vorbis_analysis_wrote(&dsp, 0);

  ogg_packet packet;
  int done = 0;
  // One block can yield several packets, and pageout gives a page only once enough data has
  // gathered, hence the nested loops.
  while (!done && vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, NULL);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      while (!done && ogg_stream_pageout(&stream, &page)) {
        write_page(out, &page);
        done = ogg_page_eos(&page);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page)) write_page(out, &page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // Buffered data may reach the disk only at the close, so its result decides the exit code.
  return fclose(out) == 0 ? 0 : 1;
}
